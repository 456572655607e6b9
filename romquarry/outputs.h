// The files a run of romquarry writes: baserom.ips and, when asked for, a
// dependency file, the reports and the map. All are written completely
// before any is put in place, and a failure gives up all of them.
#ifndef ROMQUARRY_OUTPUTS_H
#define ROMQUARRY_OUTPUTS_H

#include <vector>

#include "common/fail.h"
#include "common/output_file.h"

static const char PATCH_PATH[] = "baserom.ips";

// The reports a run can write beside the patch, each asked for by an option.
enum ReportKind {
	REPORT_TEXT, // --report
	REPORT_JSON, // --report-json
	REPORT_MAP,  // --map
	REPORT_KINDS,
};

struct RunOutputs {
	OutputFile patch;
	bool patchOpen;
	OutputFile deps;
	bool depsOpen;
	const char* depsPath; // null without a dependency file
	const char* patchPath = PATCH_PATH;
	const char* reportPaths[REPORT_KINDS]; // null for one not asked for
	// REPORT_KINDS files once a report is asked for, none before: a run
	// without reports sets aside no buffers for them. Never resized while
	// one is open, since the open stream buffers into its file.
	std::vector<OutputFile> reports;
	bool reportOpen[REPORT_KINDS];
};

// Opens `out` at `path` for one of the outputs and marks it open in `open`;
// every failure gives up the outputs and ends the run.
FILE* openRunOutput(RunOutputs& outputs, OutputFile& out, bool& open, const char* path);

// Gives up every output that is open.
void abandonOutputs(RunOutputs& outputs);

// Gives up every output that is open, then fails with the message.
[[noreturn]] void failOutputs(RunOutputs& outputs, const char* format, ...) ROMTOOLS_PRINTF(2, 3);
// The same with the system's reason, `error`, as a context line.
[[noreturn]] void failOutputsBecause(RunOutputs& outputs, int error, const char* format, ...) ROMTOOLS_PRINTF(3, 4);

// "write", for the patch, with the system's reason.
[[noreturn]] void failPatchWrite(RunOutputs& outputs, int error);

// Puts every open output in place, the reports first (in the reverse order
// of opening, as every output opened after the patch), then the dependency
// file, so that a failure in between leaves a patch older than what it
// depends on.
void commitOutputs(RunOutputs& outputs);

#endif
