/*
 * Opens and writes each report asked for, passing its writer only the input; one index picks
 * writer, flag and output, so the three must keep the same order.
 */
#include "romquarry/report_outputs.h"

#include <cerrno>

#include "romquarry/messages.h"

// The writer of each kind of report.
static bool (*const REPORT_WRITERS[REPORT_KINDS])(const ReportInput&, FILE*) = {
	writeTextReport,
	writeJsonReport,
	writeRomMap,
};

void writeReports(const ReportInput& input, RunOutputs& outputs)
{
	for (int kind = 0; kind < REPORT_KINDS; kind++) {
		if (!outputs.asked[kind])
			continue;
		FILE* out = openRunOutput(outputs, outputs.reports[kind]);
		if (!REPORT_WRITERS[kind](input, out))
			failOutputsBecause(outputs, errno, MSG_WRITE_FILE, outputs.reports[kind].path);
	}
}
