// romquarry: copies the spans of baserom.gba that a disassembly project's
// data sources .incbin into an IPS patch, baserom.ips (other names on the
// command line; with --gas, the sources are read as the assembler reads them).
#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/output_file.h"
#include "common/say.h"
#include "common/shown_name.h"
#include "common/signals.h"
#include "romquarry/cli/options.h"
#include "romquarry/gas/read_source.h"
#include "romquarry/messages/messages.h"
#include "romquarry/output/dependencies.h"
#include "romquarry/output/merge.h"
#include "romquarry/output/outputs.h"
#include "romquarry/output/patch_writer.h"
#include "romquarry/plain/linker_script.h"
#include "romquarry/plain/script_names.h"
#include "romquarry/report/write_reports.h"
#include "romquarry/scan/scan_state.h"

// The base ROM or the linker script cannot be opened: the hint of the
// failure names both, or the ROM alone where no script is read, and a
// missing script's names the files that look like one.
[[noreturn]] static void failOpenFixed(const char* name, const Options& options, bool readsScript)
{
	int error = errno;
	bool missingScript = readsScript && name == options.scriptPath && error == ENOENT;
	failOpenFixedInput(name, error, options.romPath, readsScript ? options.scriptPath : nullptr,
	                   missingScript ? linkerScriptsInRoot() : std::vector<std::string>());
}

// With --gas, SOURCEs are read instead of those the linker script places.
static bool readsScript(const Options& options)
{
	return !options.gas || options.sources.empty();
}

// Reads the sources: those given with --gas, or those the linker script
// places. Returns how many of the first opened files are fixed inputs.
static size_t readSources(const Options& options, ScanState& scan)
{
	if (!readsScript(options)) {
		noteSource(scan.opened, scan.rom.path, scan.rom.file);
		size_t fixedInputs = scan.opened.paths.size();
		for (const char* source : options.sources)
			readGasSource(scan, source);
		return fixedInputs;
	}
	FILE* script = openInput(options.scriptPath, "r");
	if (!script)
		failOpenFixed(options.scriptPath, options, true);
	// The first files of the list, in this order.
	noteOpenedSource(scan.opened, options.scriptPath, script);
	noteSource(scan.opened, scan.rom.path, scan.rom.file);
	size_t fixedInputs = scan.opened.paths.size();
	scanLinkerScript(script, scan, options.scriptPath);
	releaseLines(scan);
	fclose(script);
	return fixedInputs;
}

// What a run holds at each of its steps, as a failure names it when memory
// runs out there.
static const char HOLDING_OPTIONS[] = "the command line";
static const char HOLDING_SOURCES[] = "what the sources .incbin";
static const char HOLDING_NAMES[] = "the names of the run's files";
static const char HOLDING_PATCH[] = "the patch's records";
static const char HOLDING_DEPENDENCIES[] = "the dependency file";
static const char HOLDING_REPORTS[] = "the report's figures";
static const char HOLDING_COMMIT[] = "the outputs while they are put in place";

// The run; `holding` follows its steps.
static int runRomquarry(int argc, char** argv, RunOutputs& outputs, const char*& holding)
{
	Options options = parseOptions(argc, argv);
	const char* unopenable = planOutputs(outputs, options.patchPath, options.depsPath, options.reportPaths);
	// A file written to standard output keeps it to itself.
	FILE* messages = outputOnStandardOutput(outputs) ? stderr : stdout;
	say(SPLASH, messages);
	if (options.error)
		failOption(options.error, options.errorContext);
	if (options.unknownOption)
		failUnknownOption(options.unknownOption);
	if (options.action == ACTION_HELP) {
		printHelp(messages);
		fputc('\n', messages);
	}
	if (options.action != ACTION_RUN)
		return finishStandardOutput(MSG_STDOUT);
	// A descriptor that is not open is refused before any file is opened.
	if (unopenable)
		failOpening(outputs, unopenable);

	holding = HOLDING_SOURCES;
	ScanState scan;
	if (!openBaseRom(scan.rom, options.romPath))
		failOpenFixed(options.romPath, options, readsScript(options));
	// Figures measured against a ROM without a size would contradict each
	// other.
	if (reportsAsked(options) && !scan.rom.sizeKnown)
		failRomWithoutSize(scan.rom.path);
	if (!reserveHunks(scan))
		failHunksAllocation();
	nameBaseRom(scan);
	scan.includeDirs = options.includeDirs;
	// Only a report needs each directive, with where it stands.
	scan.keepSpans = reportsAsked(options);
	scan.hunks.format = options.ips32 ? &IPS32_FORMAT : &IPS_FORMAT;
	GasRun gas{GasSettings{&scan.includeDirs, &options.defsyms, &scan.rom, options.fatalWarnings}, {}};
	if (options.gas)
		scan.gas = &gas;
	size_t fixedInputs = readSources(options, scan);

	HunkList& list = scan.hunks;
	holding = HOLDING_NAMES;
	checkOutputs(outputs, scan.opened, list.count > 0);
	if (outputs.withDeps)
		checkNamesForMake(scan.opened, outputs);
	// The names that the closing lines give, shown as messages show names;
	// held before any output is put in place.
	const std::string patchShown = shownName(options.patchPath), romShown = shownName(options.romPath),
	                  scriptShown = shownName(options.scriptPath);
	holding = HOLDING_PATCH;
	if (list.count > 0) {
		if (options.gas)
			mergeHunksUnited(list);
		else
			mergeHunks(list);
		writeIpsPatch(list, scan.rom, scan.pastEnd, outputs);
	}
	holding = HOLDING_DEPENDENCIES;
	if (outputs.withDeps)
		writeDependencies(scan.opened, fixedInputs, outputs);
	holding = HOLDING_REPORTS;
	if (scan.keepSpans)
		writeReports(ReportInput{scan.rom.path, scan.rom.size, &scan.opened.paths, &scan.spans, list.count},
		             outputs);
	holding = HOLDING_COMMIT;
	commitOutputs(outputs);
	if (list.count > 0)
		fprintf(messages, CREATED, patchShown.c_str());
	else if (options.gas)
		sayNoHunksRead(messages, romShown.c_str(), gas.sourcesRead, readsScript(options) ? scriptShown.c_str() : nullptr,
		               placedSections().c_str());
	else
		fprintf(messages, NO_HUNKS, romShown.c_str(), romShown.c_str());
	fputc('\n', messages);

	closeBaseRom(scan.rom);
	releaseScan(scan);
	return finishStandardOutput(MSG_STDOUT);
}

int main(int argc, char** argv)
{
	ignoreBrokenPipes();
	RunOutputs outputs{};
	const char* holding = HOLDING_OPTIONS;
	// The standard library reports memory that runs out by an exception: it
	// ends here, as a failure that leaves every output as it was.
	try {
		return runRomquarry(argc, argv, outputs, holding);
	} catch (const std::bad_alloc&) {
		failOutOfMemory(outputs, holding);
	} catch (const std::length_error&) {
		failOutOfMemory(outputs, holding);
	}
}
