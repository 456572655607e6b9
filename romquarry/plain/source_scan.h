// Collecting the base-ROM .incbin spans of an assembly source and of every
// source it .includes.
#ifndef ROMQUARRY_PLAIN_SOURCE_SCAN_H
#define ROMQUARRY_PLAIN_SOURCE_SCAN_H

#include "romquarry/messages/include_context.h"
#include "romquarry/scan/scan_state.h"

// How many sources may be open at once, the first one included.
static const int INCLUDE_MAX_OPEN = 200;

// Scans the source at `path` (relative to the working directory) as a
// top-level source and appends its spans to the hunk list, cut into pieces
// that each fit one IPS record. `namedIn`, the linker script's line that
// names the source, is told in the messages. Every failure ends the run.
void getIncbinsFromFile(ScanState& scan, const char* path, const IncludeFrame* namedIn = nullptr);

#endif
