// What the fuzz targets share: a fail() that returns control to the harness,
// and the bookkeeping that lets the harness clean up after a failed scan.
#ifndef FUZZ_FUZZ_SUPPORT_H
#define FUZZ_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "romquarry/hunks.h"

// Thrown by fail(): the message the program would have printed.
struct FuzzFailure {
	std::string message;
};

// While a scan runs: the streams it has open, and where its hunk array is.
// Paths that leave the working directory (absolute, or with "..") cannot be
// opened.
struct ScanGuard {
	bool active = false;
	std::vector<FILE*> open;
	void* hunks = nullptr;
};
extern ScanGuard scanGuard;

void beginScan(void* hunks);
// Closes what a failed scan left open and returns its hunk array.
void* endScan();

// Creates a scratch directory and changes into it, once per process.
void enterScratchDirectory();
void writeScratchFile(const std::string& path, const uint8_t* data, size_t size);

// Aborts unless every hunk fits one IPS record that the reader will not
// take for the trailer.
void checkHunks(const Hunk* hunks, uint64_t count);
// Aborts unless merging `hunks` keeps every byte covered as often as before.
void checkMerge(const Hunk* hunks, uint64_t count);

#endif
