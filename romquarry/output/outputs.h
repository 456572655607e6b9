// The files a run of romquarry writes: baserom.ips and, when asked for, a
// dependency file, the reports and the map. All are planned before any file
// is opened, checked against what the run read before any is opened, and
// written completely before any is put in place; a failure gives up all of
// them.
#ifndef ROMQUARRY_OUTPUT_OUTPUTS_H
#define ROMQUARRY_OUTPUT_OUTPUTS_H

#include <cstdio>
#include <string>
#include <vector>

#include "common/fail.h"
#include "common/output_file.h"
#include "romquarry/scan/sources.h"

static const char PATCH_PATH[] = "baserom.ips";

// The reports a run can write beside the patch, each asked for by an option.
enum ReportKind {
	REPORT_TEXT, // --report
	REPORT_JSON, // --report-json
	REPORT_MAP,  // --map
	REPORT_BADGE, // --badge
	REPORT_KINDS,
};

struct RunOutputs {
	OutputFile patch;
	OutputFile deps;
	bool withDeps; // --MD was given
	bool asked[REPORT_KINDS];
	// REPORT_KINDS files once a report is asked for, none before: a run
	// without reports sets aside no buffers for them. Never resized once
	// planned, since an open stream buffers into its file.
	std::vector<OutputFile> reports;
};

// Plans the patch at `patchPath`, the dependency file at `depsPath` and each
// report at its path in `reportPaths` (null for one not asked for), before
// any file is opened. Returns the path of one that names a descriptor not
// open for writing, or null.
const char* planOutputs(RunOutputs& outputs, const char* patchPath, const char* depsPath,
                        const char* const* reportPaths);

// Whether an output goes to standard output, which messages then keep off.
bool outputOnStandardOutput(const RunOutputs& outputs);

// Fails when an output that the run is about to write is one of `inputs`
// (by any name the run read it by, or for standard input by what it is), or
// another output. `withPatch`: baserom.ips is written.
void checkOutputs(const RunOutputs& outputs, const SourceList& inputs, bool withPatch);

// Opens `out`, one of the planned outputs, and returns its stream; fails
// otherwise.
FILE* openRunOutput(RunOutputs& outputs, OutputFile& out);

// Fails with the message for an output that cannot be opened.
[[noreturn]] void failOpening(RunOutputs& outputs, const char* path);

// Gives up every output that is open.
void abandonOutputs(RunOutputs& outputs);

// Gives up every output that is open, then fails with the message.
[[noreturn]] void failOutputs(RunOutputs& outputs, const char* format, ...) ROMTOOLS_PRINTF(2, 3);
// The same with the system's reason, `error`, as a context line.
[[noreturn]] void failOutputsBecause(RunOutputs& outputs, int error, const char* format, ...) ROMTOOLS_PRINTF(3, 4);

// Gives up every output that is open, then fails: memory ran out while the
// run held `what`.
[[noreturn]] void failOutOfMemory(RunOutputs& outputs, const char* what);

// "write", for the patch, with the system's reason.
[[noreturn]] void failPatchWrite(RunOutputs& outputs, int error);

// Puts every open output in place, the reports first (in the reverse order
// of opening, as every output opened after the patch), then the dependency
// file, so that a failure in between leaves a patch older than what it
// depends on.
void commitOutputs(RunOutputs& outputs);

#endif
