// The records of a checked patch listed window by window, so that an image
// painted a window at a time reads the patch through a few times in all
// rather than once for every window (a 4 GiB image has 8,192 windows). The
// windows are listed a run at a time: as many windows, from the one asked
// for on, as INDEX_ENTRIES positions hold, in one pass over the patch.
#ifndef ROMSPLICE_WINDOW_INDEX_H
#define ROMSPLICE_WINDOW_INDEX_H

#include <cstddef>
#include <cstdint>

#include "romsplice/patch.h"

// How many positions of records the index holds at once (128 KiB of them).
static const size_t INDEX_ENTRIES = 16384;

struct WindowIndex {
	uint64_t windowSize;
	uint64_t windows;     // from the image's start to where the records reach
	uint64_t* counts;     // how many records touch each window
	uint64_t* ends;       // for the listed windows, where each one's positions end
	uint64_t* positions;  // the listed windows' records, window by window, in file order within each
	size_t capacity;      // of positions
	uint64_t first, last; // the windows listed: [first, last)
};

// Counts the records that touch each window of `windowSize` bytes up to
// `reach`; false when there is no memory for the index.
bool newWindowIndex(WindowIndex& index, const PatchBuffer& patch, uint64_t windowSize, uint64_t reach);

// Points `positions` at the `count` records that touch window `w` (its
// first byte at w * windowSize), in file order; windows are asked for in
// order, and one not listed yet is listed with those after it. False when
// more records touch the window than the index holds.
bool windowRecords(WindowIndex& index, const PatchBuffer& patch, uint64_t w, const uint64_t*& positions,
                   size_t& count);

void releaseWindowIndex(WindowIndex& index);

#endif
