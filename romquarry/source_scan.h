// Collecting the base-ROM .incbin spans of an assembly source and of every
// source it .includes.
#ifndef ROMQUARRY_SOURCE_SCAN_H
#define ROMQUARRY_SOURCE_SCAN_H

#include <string>
#include <vector>

#include "romquarry/hunks.h"
#include "romquarry/line_reader.h"
#include "romquarry/sources.h"

// How many sources may be open at once, the first one included.
static const int INCLUDE_MAX_OPEN = 200;

// What every source of a run is scanned into and with, all owned by main.
struct SourceScan {
	HunkList& hunks;
	LineBuffer& lines;
	// Where an .include that is not found from the working directory is
	// looked for next, in this order.
	const std::vector<std::string>& includeDirs;
	// Every source and include opened, as opened.
	SourceList& opened;
};

// Scans the source at `path` (relative to the working directory) and
// appends its spans to the hunk list, cut into pieces that each fit one IPS
// record. `depth` counts the sources open for the scan, this one included.
// Every failure ends the run.
void getIncbinsFromFile(SourceScan& scan, const char* path, int depth = 1);

#endif
