// romsplice: applies an IPS patch to a ROM image and writes the result.
#include <cstdio>
#include <cstring>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/output_file.h"
#include "common/version.h"
#include "romsplice/patch.h"
#include "romsplice/rom_image.h"

static const char SPLASH[] =
	"Small IPS patch utility\n"
	"romsplice " ROMTOOLS_VERSION "\n";

static const char HELP[] =
	"romsplice [-h] ROM PATCH OUT\n"
	"\n"
	"    ROM - input ROM file\n"
	"    PATCH - IPS patch file to apply\n"
	"    OUT - path to write patched ROM\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n"
	"    --help - show this message and exit\n"
	"    --version - show the version and exit\n";

static const char STDOUT_FAILED[] = "failed to write standard output\n";

static FILE* openForReading(const char* path)
{
	FILE* stream = openInput(path, "rb");
	if (!stream)
		fail("failed to open file \"%s\" for reading\n", path);
	return stream;
}

// Text printed with its own newline, as puts does, on `stream`.
static void say(const char* text, FILE* stream)
{
	fputs(text, stream);
	fputc('\n', stream);
}

static bool isOption(const char* arg, const char* shortName, const char* longName)
{
	return strcmp(arg, longName) == 0 || (shortName && strcmp(arg, shortName) == 0);
}

int main(int argc, char** argv)
{
	const char* program = argc > 0 ? argv[0] : "romsplice";
	// When the image goes to standard output, nothing else may.
	bool imageOnStdout = argc == 4 && descriptorNamed(argv[3]) == 1;
	FILE* messages = imageOnStdout ? stderr : stdout;
	say(SPLASH, messages);
	if (argc < 2)
		fail("usage: %s [-h] ROM PATCH OUT\n", program);
	if (isOption(argv[1], "-h", "--help")) {
		say(HELP, messages);
		return finishStandardOutput(STDOUT_FAILED);
	}
	if (isOption(argv[1], nullptr, "--version"))
		return finishStandardOutput(STDOUT_FAILED);
	if (argc != 4)
		fail("usage: %s [-h] ROM PATCH OUT\n", program);
	const char* romPath = argv[1];
	const char* patchPath = argv[2];
	const char* outPath = argv[3];

	FILE* rom = openForReading(romPath);
	FILE* patchFile = openForReading(patchPath);
	PatchBuffer patch;
	readPatchHeader(patch, patchFile);
	uint64_t size = romLength(rom);
	checkPatchRecords(patch, size);
	fclose(patchFile);

	writePatchedImage(rom, size, patch, outPath);
	fclose(rom);
	releasePatch(patch);
	return finishStandardOutput(STDOUT_FAILED);
}
