// Collecting the base-ROM .incbin spans of an assembly source and of every
// source it .includes.
#ifndef ROMQUARRY_SOURCE_SCAN_H
#define ROMQUARRY_SOURCE_SCAN_H

#include <cstdint>

#include "romquarry/hunks.h"

// How many sources may be open at once, the first one included.
static const int INCLUDE_MAX_OPEN = 200;

// Scans the source at `path` (relative to the working directory, as are the
// paths it includes) and appends its spans to the list given by its three
// fields, cut into pieces that each fit one IPS record. Lines are read
// through the line buffer given by its two fields. `depth` counts the
// sources open for the scan, this one included. Every failure ends the run.
void getIncbinsFromFile(Hunk*& hunks, uint64_t& count, uint64_t& capacity, const char* path,
                        char*& text, uint64_t& textCapacity, int depth = 1);

#endif
