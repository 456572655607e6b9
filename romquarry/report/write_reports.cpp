/*
 * Works the figures out once, then runs the writer of each report asked for; the kind indexes the
 * writers, asked and reports alike, so their orders must agree.
 */
#include "romquarry/report/write_reports.h"

#include <cerrno>

#include "romquarry/messages/messages.h"
#include "romquarry/report/badge.h"
#include "romquarry/report/json.h"
#include "romquarry/report/map.h"
#include "romquarry/report/text.h"

// The writer of each kind of report.
static bool (*const REPORT_WRITERS[REPORT_KINDS])(const ReportInput&, const ReportFigures&, FILE*) = {
	writeTextReport,
	writeJsonReport,
	writeRomMap,
	writeBadge,
};

void writeReports(const ReportInput& input, RunOutputs& outputs)
{
	ReportFigures figures = reportFigures(input, &outputs);
	for (int kind = 0; kind < REPORT_KINDS; kind++) {
		if (!outputs.asked[kind])
			continue;
		FILE* out = openRunOutput(outputs, outputs.reports[kind]);
		// errno is read straight after the writer fails, before another call can change it.
		if (!REPORT_WRITERS[kind](input, figures, out))
			failOutputsBecause(outputs, errno, MSG_WRITE_FILE, outputs.reports[kind].path);
	}
}
