#include "romsplice/paint.h"

#include <cassert>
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
		covered[at / 64] |= (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1) << bit;
		at += n;
	}
}

// The part of `record` inside the window, as offsets into the window
// [begin, end) and how far into the record that part starts; false when the
// record does not touch the window.
static bool clipToWindow(const PatchRecord& record, const PatchWindow& window, uint64_t& begin, uint64_t& end,
                         uint64_t& skip)
{
	uint64_t from = record.offset, to = from + record.length, windowEnd = window.start + window.length;
	if (to <= window.start || from >= windowEnd)
		return false;
	skip = from < window.start ? window.start - from : 0;
	begin = from + skip - window.start;
	end = (to < windowEnd ? to : windowEnd) - window.start;
	return true;
}

// Copies the record's bytes for the window's [begin, end) there, `skip`
// bytes into the record, and marks them where the window has a bitmap.
static void paint(const PatchRecord& record, PatchWindow& window, uint64_t begin, uint64_t end, uint64_t skip)
{
	if (record.run)
		memset(window.bytes + begin, record.value, size_t(end - begin));
	else
		memcpy(window.bytes + begin, record.data + skip, size_t(end - begin));
	if (window.covered)
		markCovered(window.covered, begin, end);
}

// The record at `position`, which touches the window.
static void recordAt(const PatchBuffer& patch, const PatchWindow& window, uint64_t position, PatchRecord& record,
                     uint64_t& begin, uint64_t& end, uint64_t& skip)
{
	bool touches = nextPatchRecord(patch, position, record) && clipToWindow(record, window, begin, end, skip);
	assert(touches);
	(void)touches;
}

// Paints the records at `positions` (in file order) latest first, each only
// where no later one has painted yet, so that each byte is copied once.
static void paintLatestFirst(const PatchBuffer& patch, PatchWindow& window, const uint64_t* positions, size_t count)
{
	PatchRecord record;
	uint64_t begin = 0, end = 0, skip = 0;
	for (size_t i = count; i-- > 0;) {
		recordAt(patch, window, positions[i], record, begin, end, skip);
		for (uint64_t p = runEnd(window.covered, begin, end, true); p < end;) {
			uint64_t q = runEnd(window.covered, p, end, false);
			paint(record, window, p, q, skip + (p - begin));
			p = runEnd(window.covered, q, end, true);
		}
	}
}

void paintWindow(const PatchBuffer& patch, PatchWindow& window, uint64_t& first, uint64_t& last)
{
	first = window.length;
	last = 0;
	// Where the window has a bitmap, the records that touch it are listed
	// and painted latest first; past LATEST_FIRST_RECORDS of them, and
	// without a bitmap, in file order, later ones painting over earlier ones.
	uint64_t touching[LATEST_FIRST_RECORDS];
	size_t count = 0;
	bool listing = window.covered != nullptr;
	uint64_t at = IPS_HEADER_SIZE, begin = 0, end = 0, skip = 0;
	PatchRecord record;
	for (uint64_t here = at; nextPatchRecord(patch, at, record); here = at) {
		if (!clipToWindow(record, window, begin, end, skip))
			continue;
		if (begin < first)
			first = begin;
		if (end > last)
			last = end;
		if (listing && count < LATEST_FIRST_RECORDS) {
			touching[count++] = here;
			continue;
		}
		if (listing) {
			PatchRecord earlier;
			uint64_t b = 0, e = 0, s = 0;
			for (size_t i = 0; i < count; i++) {
				recordAt(patch, window, touching[i], earlier, b, e, s);
				paint(earlier, window, b, e, s);
			}
			listing = false;
		}
		paint(record, window, begin, end, skip);
	}
	if (listing)
		paintLatestFirst(patch, window, touching, count);
	if (first > last)
		first = last;
}

void paintListed(const PatchBuffer& patch, PatchWindow& window, const uint64_t* positions, size_t count,
                 uint64_t& first, uint64_t& last)
{
	first = window.length;
	last = 0;
	PatchRecord record;
	uint64_t begin = 0, end = 0, skip = 0;
	for (size_t i = 0; i < count; i++) {
		recordAt(patch, window, positions[i], record, begin, end, skip);
		if (begin < first)
			first = begin;
		if (end > last)
			last = end;
		if (!window.covered)
			paint(record, window, begin, end, skip);
	}
	if (window.covered)
		paintLatestFirst(patch, window, positions, count);
	if (first > last)
		first = last;
}

uint64_t runEnd(const uint64_t* covered, uint64_t from, uint64_t limit, bool set)
{
	for (uint64_t at = from; at < limit; at = at / 64 * 64 + 64) {
		// The bits that differ from `set`, at `at` and past it in its word.
		uint64_t differ = (set ? ~covered[at / 64] : covered[at / 64]) & (~uint64_t(0) << (at % 64));
		if (differ) {
			uint64_t end = at / 64 * 64 + uint64_t(__builtin_ctzll(differ));
			return end < limit ? end : limit;
		}
	}
	return limit;
}
