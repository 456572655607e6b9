// What the readings of a run's sources work on together: the hunks found,
// the one line buffer, where includes are looked for and which files were
// opened. main owns one; every reading borrows it by reference.
#ifndef ROMQUARRY_SCAN_SCAN_STATE_H
#define ROMQUARRY_SCAN_SCAN_STATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "romquarry/scan/base_rom.h"
#include "romquarry/scan/hunks.h"
#include "romquarry/scan/line_reader.h"
#include "romquarry/scan/past_end.h"
#include "romquarry/scan/scan_span.h"
#include "romquarry/scan/sources.h"

struct GasRun;

struct ScanState {
	HunkList hunks{nullptr, 0, 0}; // every span found, cut into record-sized pieces
	LineBuffer lines{nullptr, 0};  // shared by every file read, at every level
	// Where an .include that is not found from the working directory is
	// looked for next, in this order.
	std::vector<std::string> includeDirs;
	SourceList opened; // every file opened, as opened, each once
	// With keepSpans set, spans gets one entry per base-ROM directive, in the
	// order read; without it, it stays empty.
	bool keepSpans = false;
	std::vector<ScanSpan> spans;
	// The base ROM, opened and measured by main before anything is read,
	// and which directive reaches past its end.
	BaseRom rom;
	SpanPastEnd pastEnd;
	// What the plain reading looks for behind ".incbin": the base ROM's
	// name in quotes and a comma (set by nameBaseRom).
	std::string romArgument = std::string("\"") + DEFAULT_ROM_PATH + "\",";
	// With --gas, how its reading is set up; null for the plain reading.
	GasRun* gas = nullptr;
};

// The base ROM is scan.rom, in the plain reading's directives.
void nameBaseRom(ScanState& scan);

// Gives the hunk list its first storage, so that a run without memory ends
// before anything is read. False when there is none.
bool reserveHunks(ScanState& scan);

// Releases the line buffer's storage; the buffer may be read into again.
void releaseLines(ScanState& scan);

// Releases everything the state holds storage for.
void releaseScan(ScanState& scan);

#endif
