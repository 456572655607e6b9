// The share still taken from the base ROM as an endpoint badge: the JSON
// object that badge services (shields.io and the like) read from a URL.
#ifndef ROMQUARRY_REPORT_BADGE_H
#define ROMQUARRY_REPORT_BADGE_H

#include <cstdio>

#include "romquarry/report/figures.h"

// {"schemaVersion": 1, "label": ..., "message": "12.34%", "color": ...} and
// a newline; false when writing to `out` failed.
bool writeBadge(const ReportInput& input, const ReportFigures& figures, FILE* out);

// The badge's colour for `taken`: bright green only where nothing is left,
// however small the share rounds.
const char* badgeColour(const ReportTally& taken);

#endif
