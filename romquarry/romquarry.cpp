// romquarry: copies the spans of baserom.gba that a disassembly project's
// data sources .incbin into an IPS patch, baserom.ips (other names on the
// command line; with --gas, the sources are read as the assembler reads them).
#include <cerrno>
#include <cstdio>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/output_file.h"
#include "common/say.h"
#include "common/signals.h"
#include "romquarry/cli/options.h"
#include "romquarry/gas/read_source.h"
#include "romquarry/messages/messages.h"
#include "romquarry/output/dependencies.h"
#include "romquarry/output/merge.h"
#include "romquarry/output/outputs.h"
#include "romquarry/output/patch_writer.h"
#include "romquarry/plain/linker_script.h"
#include "romquarry/report/write_reports.h"
#include "romquarry/scan/scan_state.h"

// Opens the base ROM or the linker script; the hint of the failure names
// both, or the ROM alone where no script is read.
static FILE* openFixedInput(const char* name, const char* mode, const Options& options, bool readsScript)
{
	FILE* stream = openInput(name, mode);
	if (!stream)
		failOpenFixedInput(name, errno, options.romPath, readsScript ? options.scriptPath : nullptr);
	return stream;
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
		noteSource(scan.opened, options.romPath);
		for (const char* source : options.sources)
			readGasSource(scan, source);
		return FIXED_INPUTS_WITHOUT_SCRIPT;
	}
	FILE* script = openFixedInput(options.scriptPath, "r", options, true);
	// The first FIXED_INPUTS files of the list, in this order.
	noteSource(scan.opened, options.scriptPath);
	noteSource(scan.opened, options.romPath);
	scanLinkerScript(script, scan, options.scriptPath);
	releaseLines(scan);
	fclose(script);
	return FIXED_INPUTS;
}

int main(int argc, char** argv)
{
	ignoreBrokenPipes();
	Options options = parseOptions(argc, argv);
	RunOutputs outputs;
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

	FILE* baserom = openFixedInput(options.romPath, "rb", options, readsScript(options));
	ScanState scan;
	if (!reserveHunks(scan))
		failHunksAllocation();
	measureBaseRom(scan.pastEnd, baserom);
	nameBaseRom(scan, options.romPath);
	scan.includeDirs = options.includeDirs;
	// Only a report needs each directive, with where it stands.
	scan.keepSpans = reportsAsked(options);
	scan.hunks.format = options.ips32 ? &IPS32_FORMAT : &IPS_FORMAT;
	GasRun gas{GasSettings{&scan.includeDirs, &options.defsyms, options.romPath, options.fatalWarnings}, {}, {}};
	if (options.gas)
		scan.gas = &gas;
	size_t fixedInputs = readSources(options, scan);

	HunkList& list = scan.hunks;
	checkOutputs(outputs, scan.opened.paths, list.count > 0);
	if (outputs.withDeps)
		checkNamesForMake(scan.opened, outputs);
	if (list.count > 0) {
		mergeHunks(list);
		writeIpsPatch(list, baserom, scan.pastEnd, outputs);
	}
	if (outputs.withDeps)
		writeDependencies(scan.opened, fixedInputs, outputs);
	if (scan.keepSpans)
		writeReports(ReportInput{options.romPath, scan.pastEnd.romSize, &scan.opened.paths, &scan.spans,
		                         list.count},
		             outputs);
	commitOutputs(outputs);
	if (list.count > 0)
		fprintf(messages, CREATED, options.patchPath);
	else
		fprintf(messages, NO_HUNKS, options.romPath, options.romPath);
	fputc('\n', messages);

	fclose(baserom);
	releaseScan(scan);
	return finishStandardOutput(MSG_STDOUT);
}
