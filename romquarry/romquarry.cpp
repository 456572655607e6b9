// romquarry: copies the spans of baserom.gba that a disassembly project's
// data sources .incbin into an IPS patch, baserom.ips.
#include <cerrno>
#include <cstdio>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/output_file.h"
#include "common/say.h"
#include "common/signals.h"
#include "romquarry/dependencies.h"
#include "romquarry/linker_script.h"
#include "romquarry/merge.h"
#include "romquarry/messages.h"
#include "romquarry/options.h"
#include "romquarry/outputs.h"
#include "romquarry/patch_writer.h"
#include "romquarry/report_outputs.h"
#include "romquarry/scan_state.h"

// The base ROM, in the working directory, beside SCRIPT_PATH.
static const char BASEROM_PATH[] = "baserom.gba";

static FILE* openFixedInput(const char* name, const char* mode)
{
	FILE* stream = openInput(name, mode);
	if (!stream)
		failOpenFixedInput(name, errno);
	return stream;
}

int main(int argc, char** argv)
{
	ignoreBrokenPipes();
	Options options = parseOptions(argc, argv);
	RunOutputs outputs;
	const char* unopenable = planOutputs(outputs, options.depsPath, options.reportPaths);
	// A file written to standard output keeps it to itself.
	FILE* messages = outputOnStandardOutput(outputs) ? stderr : stdout;
	say(SPLASH, messages);
	if (options.error)
		failOption(options.error, options.errorContext);
	if (options.action == ACTION_HELP) {
		printHelp(messages);
		fputc('\n', messages);
	}
	if (options.action != ACTION_RUN)
		return finishStandardOutput(MSG_STDOUT);
	// A descriptor that is not open is refused before any file is opened.
	if (unopenable)
		failOpening(outputs, unopenable);

	FILE* baserom = openFixedInput(BASEROM_PATH, "rb");
	FILE* script = openFixedInput(SCRIPT_PATH, "r");
	ScanState scan;
	if (!reserveHunks(scan))
		failHunksAllocation();
	measureBaseRom(scan.pastEnd, baserom);
	scan.includeDirs = options.includeDirs;
	// Only a report needs each directive, with where it stands.
	scan.keepSpans = reportsAsked(options);
	scan.hunks.format = options.ips32 ? &IPS32_FORMAT : &IPS_FORMAT;
	// The first FIXED_INPUTS files of the list, in this order.
	noteSource(scan.opened, SCRIPT_PATH);
	noteSource(scan.opened, BASEROM_PATH);

	scanLinkerScript(script, scan);
	releaseLines(scan);
	fclose(script);

	HunkList& list = scan.hunks;
	checkOutputs(outputs, scan.opened.paths, list.count > 0);
	if (list.count > 0) {
		mergeHunks(list);
		writeIpsPatch(list, baserom, scan.pastEnd, outputs);
	}
	if (outputs.withDeps)
		writeDependencies(scan.opened, outputs);
	if (scan.keepSpans)
		writeReports(ReportInput{BASEROM_PATH, baseRomSize(baserom, outputs), &scan.opened.paths, &scan.spans,
		                         list.count},
		             outputs);
	commitOutputs(outputs);
	say(list.count > 0 ? CREATED : NO_HUNKS, messages);

	fclose(baserom);
	releaseScan(scan);
	return finishStandardOutput(MSG_STDOUT);
}
