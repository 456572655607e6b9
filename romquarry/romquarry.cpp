// romquarry: copies the spans of baserom.gba that a disassembly project's
// data sources .incbin into an IPS patch, baserom.ips.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/version.h"
#include "romquarry/hunks.h"
#include "romquarry/line_reader.h"
#include "romquarry/linker_script.h"
#include "romquarry/merge.h"
#include "romquarry/patch_writer.h"

static const char SPLASH[] =
	"IPS patch creator for undisassembled data\n"
	"romquarry " ROMTOOLS_VERSION "\n";

static const char HELP[] =
	"romquarry\n"
	"This utility is meant to be run with no arguments in the project root of a NORVEL AGB disassembly.\n"
	"baserom.gba and ld_script.txt are required files which must be present in the project root.\n"
	"ld_script.txt is a GNU linker script. For more details, see\n"
	"https://sourceware.org/binutils/docs/ld/Scripts.html.\n"
	"All ELF targets in the linker script with Makefile rules \"%.o: %.s\" must have their sources present\n"
	"at the indicated paths relative to the project root.\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n";

static const char NO_HUNKS[] =
	"No baserom.gba hunks found!\n"
	"If there are baserom.gba hunks in this project,\n"
	"please ping Tobrin on the norvel discord,\n"
	"channel #tessel-help.\n";

int main(int argc, char** argv)
{
	puts(SPLASH);
	if (argc > 1 && strcmp(argv[1], "-h") == 0) {
		puts(HELP);
		return 0;
	}

	FILE* baserom = openInput("baserom.gba", "rb");
	if (!baserom)
		fail("unable to open \"baserom.gba\" for reading\n");
	FILE* script = openInput("ld_script.txt", "r");
	if (!script)
		fail("unable to open \"ld_script.txt\" for reading\n");
	LineBuffer lines{nullptr, 0};
	HunkList list{static_cast<Hunk*>(malloc(HUNK_LIST_FIRST_CAPACITY * sizeof(Hunk))), 0,
	              HUNK_LIST_FIRST_CAPACITY};
	if (!list.hunks)
		fail("failed to allocate hunks buffer\n");

	scanLinkerScript(script, list, lines);
	free(lines.text);
	fclose(script);

	if (list.count == 0) {
		puts(NO_HUNKS);
	} else {
		mergeHunks(list);
		writeIpsPatch(list, baserom);
	}
	fclose(baserom);
	free(list.hunks);
	return 0;
}
