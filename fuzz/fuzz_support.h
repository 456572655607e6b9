// What the fuzz targets share: a fail() that hands control back to the
// harness, and source files kept in memory, which the scans open through a
// wrapped fopen, so that a run touches no disk and leaves nothing open.
#ifndef FUZZ_FUZZ_SUPPORT_H
#define FUZZ_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "romquarry/scan/scan_state.h"

// Thrown by fail() and endFailure(): the first line of the message the
// program would have printed.
struct FuzzFailure {
	std::string message;
};

// While a scan runs, fopen opens these instead of files: a path is looked
// up after "." and empty parts are dropped and ".." parts applied; one that
// names a folder of them fails as a directory does, any other as missing.
// stat answers for them too (a regular file of its size, or a directory).
// A scan may open at most OPEN_BUDGET files; later opens fail as they do
// when the process is out of descriptors. An input that includes itself
// would otherwise open hundreds of files on every run and slow the search
// down tenfold; the nesting limit itself is covered by the unit tests.
struct MemoryFiles {
	static const int OPEN_BUDGET = 16;
	bool active = false;
	int opensLeft = 0;
	std::map<std::string, std::string> files;
	std::vector<FILE*> open;
};
extern MemoryFiles memoryFiles;

void setMemoryFile(const std::string& path, const uint8_t* data, size_t size);
void beginScan();
// Closes what a failed scan left open.
void endScan();

// Only the first MERGE_CHECK_MAX hunks are merged for the check: a few lines
// of input can name hundreds of thousands of records, and sorting them all
// on every run would take most of the time without reaching any new code.
static const uint64_t MERGE_CHECK_MAX = 256;

// Ends a scan target's run: aborts unless the list is consistent and, where
// the scan succeeded, every hunk fits one IPS record that the reader will not
// take for the trailer and merging keeps every byte covered as often as
// before. Releases the scan's storage and returns what the target
// returns: 0, or -1 for an input that names more hunks than the merge check
// takes, which is run but not kept, since a corpus of them slows every run.
int finishScan(ScanState& scan, bool failed);

#endif
