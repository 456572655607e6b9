// Writing the report as JSON.
#ifndef ROMQUARRY_REPORT_JSON_H
#define ROMQUARRY_REPORT_JSON_H

#include <cstdio>

#include "romquarry/report/figures.h"

// Puts `figures`, worked out from `input` once for every form, in this
// form; false when writing to `out` failed.
bool writeJsonReport(const ReportInput& input, const ReportFigures& figures, FILE* out);

#endif
