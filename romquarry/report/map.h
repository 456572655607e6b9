// Writing the ROM map, as SVG.
#ifndef ROMQUARRY_REPORT_MAP_H
#define ROMQUARRY_REPORT_MAP_H

#include <cstdio>

#include "romquarry/report/figures.h"

// Puts `figures`, worked out from `input` once for every form, in this
// form; false when writing to `out` failed.
bool writeRomMap(const ReportInput& input, const ReportFigures& figures, FILE* out);

#endif
