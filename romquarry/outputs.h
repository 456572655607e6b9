// The files a run of romquarry writes: baserom.ips and, when asked for, a
// dependency file. Both are written completely before either is put in
// place, and a failure gives up both.
#ifndef ROMQUARRY_OUTPUTS_H
#define ROMQUARRY_OUTPUTS_H

#include "common/fail.h"
#include "common/output_file.h"

static const char PATCH_PATH[] = "baserom.ips";

struct RunOutputs {
	OutputFile patch;
	bool patchOpen;
	OutputFile deps;
	bool depsOpen;
	const char* depsPath; // null without a dependency file
};

// Gives up every output that is open, then fails with the message.
[[noreturn]] void failOutputs(RunOutputs& outputs, const char* format, ...) ROMTOOLS_PRINTF(2, 3);

// Puts every open output in place, the dependency file first, so that a
// failure in between leaves a patch older than what it depends on.
void commitOutputs(RunOutputs& outputs);

#endif
