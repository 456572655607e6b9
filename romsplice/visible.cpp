/*
 * Paints the records of a checked patch into a window of the image in file order, so that later
 * ones overwrite earlier ones. Where the window has a bitmap, paintWindow marks there what it
 * painted, and runEnd finds the stretches of set or clear bits in such a bitmap.
 */
#include "romsplice/visible.h"

#include <cstring>

#include "ips/ips.h"

uint64_t patchReach(const PatchBuffer& patch)
{
	uint64_t reach = 0, at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (nextPatchRecord(patch, at, record)) {
		uint64_t end = uint64_t{record.offset} + record.length;
		if (end > reach)
			reach = end;
	}
	return reach;
}

// Sets the bits of [begin, end), a word at a time.
static void markCovered(uint64_t* covered, uint64_t begin, uint64_t end)
{
	for (uint64_t at = begin; at < end;) {
		uint64_t bit = at % 64;
		uint64_t n = end - at < 64 - bit ? end - at : 64 - bit;
		// A shift by 64 is undefined, so a full word gets its mask apart. For [60, 70) this sets
		// bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
		covered[at / 64] |= (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1) << bit;
		at += n;
	}
}

void paintWindow(const PatchBuffer& patch, PatchWindow& window, uint64_t& first, uint64_t& last)
{
	first = window.length;
	last = 0;
	uint64_t windowEnd = window.start + window.length;
	uint64_t at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (nextPatchRecord(patch, at, record)) {
		uint64_t from = record.offset, to = from + record.length;
		if (to <= window.start || from >= windowEnd)
			continue;
		// The part of the record inside the window, as offsets into both.
		uint64_t skip = from < window.start ? window.start - from : 0;
		uint64_t begin = from + skip - window.start;
		uint64_t end = (to < windowEnd ? to : windowEnd) - window.start;
		if (record.run)
			memset(window.bytes + begin, record.value, size_t(end - begin));
		else
			memcpy(window.bytes + begin, record.data + skip, size_t(end - begin));
		if (window.covered)
			markCovered(window.covered, begin, end);
		if (begin < first)
			first = begin;
		if (end > last)
			last = end;
	}
	// With no record touching, `first` is still the window's length and `last` is 0; both become
	// 0.
	if (first > last)
		first = last;
}

uint64_t runEnd(const uint64_t* covered, uint64_t from, uint64_t limit, bool set)
{
	for (uint64_t at = from; at < limit; at = at / 64 * 64 + 64) {
		// The bits that differ from `set`, at `at` and past it in its word.
		uint64_t differ = (set ? ~covered[at / 64] : covered[at / 64]) & (~uint64_t(0) << (at % 64));
		if (differ) {
			// `differ` is not 0 here, as __builtin_ctzll requires.
			uint64_t end = at / 64 * 64 + uint64_t(__builtin_ctzll(differ));
			return end < limit ? end : limit;
		}
	}
	return limit;
}
