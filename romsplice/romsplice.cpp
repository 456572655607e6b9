// romsplice: applies an IPS patch to a ROM image and writes the result.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/output_file.h"
#include "common/say.h"
#include "common/signals.h"
#include "romsplice/messages.h"
#include "romsplice/patch.h"
#include "romsplice/rom_image.h"

static FILE* openForReading(const char* path)
{
	FILE* stream = openInput(path, "rb");
	if (!stream)
		failOpenInput(path, errno);
	return stream;
}

static bool isOption(const char* arg, const char* shortName, const char* longName)
{
	return strcmp(arg, longName) == 0 || (shortName && strcmp(arg, shortName) == 0);
}

// What a run holds at each of its steps, as a failure names it when memory
// runs out there.
static const char HOLDING_OPTIONS[] = "the command line";
static const char HOLDING_INPUTS[] = "the ROM and the patch";
static const char HOLDING_IMAGE[] = "the patched image";

// The run; `holding` follows its steps.
static int runRomsplice(int argc, char** argv, OutputFile& out, const char*& holding)
{
	const char* program = argc > 0 ? argv[0] : "romsplice";
	bool planned = argc == 4 && planOutput(out, argv[3]);
	// When the image goes to standard output, nothing else may.
	FILE* messages = argc == 4 && plannedOnStandardOutput(out) ? stderr : stdout;
	say(SPLASH, messages);
	if (argc < 2)
		failUsage(program, 0);
	if (isOption(argv[1], "-h", "--help")) {
		say(HELP, messages);
		return finishStandardOutput(MSG_STDOUT);
	}
	if (isOption(argv[1], nullptr, "--version"))
		return finishStandardOutput(MSG_STDOUT);
	if (argc != 4)
		failUsage(program, argc - 1);
	const char* romPath = argv[1];
	const char* patchPath = argv[2];
	// A descriptor that is not open is refused before any file is opened.
	if (!planned)
		fail(MSG_OPEN_OUTPUT, argv[3]);

	holding = HOLDING_INPUTS;
	FILE* romFile = openForReading(romPath);
	FILE* patchFile = openForReading(patchPath);
	PatchBuffer patch;
	readPatchHeader(patch, patchFile);
	RomImage rom;
	loadRom(rom, romFile, romPath);
	checkPatchRecords(patch, rom.size);
	fclose(patchFile);

	holding = HOLDING_IMAGE;
	writePatchedImage(rom, patch, out);
	fclose(romFile);
	releaseRom(rom);
	releasePatch(patch);
	return finishStandardOutput(MSG_STDOUT);
}

int main(int argc, char** argv)
{
	ignoreBrokenPipes();
	OutputFile out;
	out.stream = nullptr;
	const char* holding = HOLDING_OPTIONS;
	// The standard library reports memory that runs out by an exception: it
	// ends here, as a failure that leaves the output as it was.
	try {
		return runRomsplice(argc, argv, out, holding);
	} catch (const std::bad_alloc&) {
	} catch (const std::length_error&) {
	}
	if (out.stream)
		abandonOutput(out);
	failOutOfMemory(holding);
}
