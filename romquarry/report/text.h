// Writing the report as text.
#ifndef ROMQUARRY_REPORT_TEXT_H
#define ROMQUARRY_REPORT_TEXT_H

#include <cstdio>

#include "romquarry/report/figures.h"

// Puts `figures`, worked out from `input` once for every form, in this
// form; false when writing to `out` failed.
bool writeTextReport(const ReportInput& input, const ReportFigures& figures, FILE* out);

#endif
