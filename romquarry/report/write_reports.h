// Writing the reports and the map that a run asks for, beside the patch.
#ifndef ROMQUARRY_REPORT_WRITE_REPORTS_H
#define ROMQUARRY_REPORT_WRITE_REPORTS_H

#include <cstdio>

#include "romquarry/output/outputs.h"
#include "romquarry/report/figures.h"

// Opens each planned report that is asked for and writes its
// report of `input` into it; they are put in place by commitOutputs. Every
// failure gives up the outputs and ends the run.
void writeReports(const ReportInput& input, RunOutputs& outputs);

#endif
