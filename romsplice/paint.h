// What a patch shows in the image, a window of it at a time: the records
// are painted into the window in file order, so that where two overlap the
// later one wins, and each byte that some record covers is marked. The same
// painting serves every way of writing the image: the whole image in memory
// as one window, the image streamed a window at a time, and the marked bytes
// alone written over the kernel's copy of the ROM.
#ifndef ROMSPLICE_PAINT_H
#define ROMSPLICE_PAINT_H

#include <cstddef>
#include <cstdint>

#include "romsplice/patch.h"

// How much of the image a window holds while the image is streamed.
static const uint64_t WINDOW_SIZE = 1 << 19;

// The most records touching a window that are painted latest first (see
// paintWindow).
static const size_t LATEST_FIRST_RECORDS = 8192;

struct PatchWindow {
	unsigned char* bytes; // the image's bytes from `start` on
	uint64_t* covered;    // one bit a byte (bit i % 64 of word i / 64), set where a
	                      // record covers it; or null
	uint64_t start;
	uint64_t length;
};

// The words of `covered` for a window of `length` bytes.
inline uint64_t coverageWords(uint64_t length)
{
	return (length + 63) / 64;
}

inline bool isCovered(const uint64_t* covered, uint64_t at)
{
	return (covered[at / 64] >> (at % 64)) & 1;
}

// Where the records of a checked patch end: no record covers a byte at or
// past it. Windows from there on need no painting.
uint64_t patchReach(const PatchBuffer& patch);

// Paints every record of the checked patch into the window so that the
// later of two records wins where they overlap, and marks what it covers
// where `covered` is given. With `covered`, the records are painted latest
// first, each byte once, as long as no more than LATEST_FIRST_RECORDS touch
// the window; otherwise, and without it, in file order. Returns the smallest
// span [first, last) of the window that holds every covered byte (empty,
// first == last, when no record touches the window).
void paintWindow(const PatchBuffer& patch, PatchWindow& window, uint64_t& first, uint64_t& last);

// Paints the `count` records at `positions` (in file order), which are those
// of the patch that touch the window, as paintWindow paints every record;
// with `covered`, latest first however many they are.
void paintListed(const PatchBuffer& patch, PatchWindow& window, const uint64_t* positions, size_t count,
                 uint64_t& first, uint64_t& last);

// The end of the run of bytes whose covered bit is `set` that starts at
// `from`, looking no further than `limit`: the first place at or past
// `from` whose bit differs, or `limit`.
uint64_t runEnd(const uint64_t* covered, uint64_t from, uint64_t limit, bool set);

#endif
