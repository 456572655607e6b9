// The --gas reading of a run: each source read as one assembly, and the
// base-ROM spans it takes added to the scan by the same rule as those of
// the plain reading.
#ifndef ROMQUARRY_GAS_READ_SOURCE_H
#define ROMQUARRY_GAS_READ_SOURCE_H

#include <vector>

#include "romquarry/gas/gas.h"
#include "romquarry/scan/scan_state.h"

struct GasRun {
	GasSettings settings;
	GasResult result;
	uint64_t sourcesRead = 0; // sources read as assemblies of their own
};

// Reads the source at `path` ("-" is standard input) as the assembler
// reads it, through scan.gas, noting the files it opens in scan.opened, and
// adds the spans it takes to the scan.
// Every failure ends the run; `namedIn` is the linker script's line that
// names the source, where one does.
void readGasSource(ScanState& scan, const char* path, const IncludeFrame* namedIn = nullptr);

// Reads each of `sources`, in order, from the output of `command` run on
// it (see preprocess/commands.h), the commands running at once.
void readPreprocessedSources(ScanState& scan, const char* command, const std::vector<const char*>& sources);

#endif
