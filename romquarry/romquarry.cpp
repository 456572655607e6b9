// romquarry: copies the spans of baserom.gba that a disassembly project's
// data sources .incbin into an IPS patch, baserom.ips.
#include <cstdio>
#include <cstdlib>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/output_file.h"
#include "common/version.h"
#include "romquarry/dependencies.h"
#include "romquarry/hunks.h"
#include "romquarry/line_reader.h"
#include "romquarry/linker_script.h"
#include "romquarry/merge.h"
#include "romquarry/options.h"
#include "romquarry/outputs.h"
#include "romquarry/patch_writer.h"
#include "romquarry/sources.h"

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
	"    -h - show this message and exit\n"
	"    --help - show this message and exit\n"
	"    --version - show the version and exit\n"
	"    -I DIR - look for .include files in DIR too, after the project root (repeatable)\n"
	"    --MD FILE - also write the files that baserom.ips depends on to FILE, as a make rule\n";

static const char NO_HUNKS[] =
	"No baserom.gba hunks found!\n"
	"If there are baserom.gba hunks in this project,\n"
	"please ping Tobrin on the norvel discord,\n"
	"channel #tessel-help.\n";

static const char CREATED[] = "IPS file created at baserom.ips\n";
static const char STDOUT_FAILED[] = "unable to write standard output\n";

// Text printed with its own newline, as puts does, on `stream`.
static void say(const char* text, FILE* stream)
{
	fputs(text, stream);
	fputc('\n', stream);
}

int main(int argc, char** argv)
{
	Options options = parseOptions(argc, argv);
	// A dependency file written to standard output keeps it to itself.
	FILE* messages = options.depsPath && descriptorNamed(options.depsPath) == 1 ? stderr : stdout;
	say(SPLASH, messages);
	if (options.error)
		fail("%s", options.error);
	if (options.action == ACTION_HELP)
		say(HELP, messages);
	if (options.action != ACTION_RUN)
		return finishStandardOutput(STDOUT_FAILED);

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
	SourceList sources;
	noteSource(sources, "ld_script.txt");
	noteSource(sources, "baserom.gba");
	SourceScan scan{list, lines, options.includeDirs, sources};

	scanLinkerScript(script, scan);
	free(lines.text);
	fclose(script);

	RunOutputs outputs{};
	outputs.depsPath = options.depsPath;
	if (list.count > 0) {
		mergeHunks(list);
		writeIpsPatch(list, baserom, outputs);
	}
	if (outputs.depsPath)
		writeDependencies(sources, outputs);
	commitOutputs(outputs);
	say(list.count > 0 ? CREATED : NO_HUNKS, messages);

	fclose(baserom);
	free(list.hunks);
	return finishStandardOutput(STDOUT_FAILED);
}
