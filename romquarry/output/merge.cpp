#include "romquarry/output/merge.h"

#include <algorithm>

#include "ips/ips.h"

int cmp_baserom(const void* a, const void* b)
{
	uint32_t left = static_cast<const Hunk*>(a)->offset;
	uint32_t right = static_cast<const Hunk*>(b)->offset;
	return left < right ? -1 : left > right ? 1 : 0;
}

void mergeHunks(HunkList& list)
{
	// In place, in the order of cmp_baserom.
	std::sort(list.hunks, list.hunks + list.count,
	          [](const Hunk& a, const Hunk& b) { return cmp_baserom(&a, &b) < 0; });
	joinTouchingHunks(list);
}

// In a list sorted by offset, and at one offset the longest first, trims
// each hunk to what lies past the hunks before it, and compacts the list.
static void dropCoveredBytes(HunkList& list)
{
	const IpsFormat& format = *list.format;
	Hunk* hunks = list.hunks;
	uint64_t last = 0;
	uint64_t covered = uint64_t(hunks[0].offset) + hunks[0].size; // the end of what is kept so far
	for (uint64_t next = 1; next < list.count; next++) {
		Hunk b = hunks[next];
		uint64_t end = uint64_t(b.offset) + b.size;
		if (end <= covered)
			continue;
		if (b.offset < covered) {
			uint64_t start = covered == format.reservedOffset ? covered - 1 : covered;
			if (ipsOffsetFits(format, start)) {
				b.size = end - start;
				b.offset = uint32_t(start);
			}
		}
		hunks[++last] = b;
		covered = end;
	}
	list.count = last + 1;
}

void mergeHunksUnited(HunkList& list)
{
	std::sort(list.hunks, list.hunks + list.count, [](const Hunk& a, const Hunk& b) {
		return a.offset != b.offset ? a.offset < b.offset : a.size > b.size;
	});
	if (list.count < 2)
		return;
	dropCoveredBytes(list);
	joinTouchingHunks(list);
}

void joinTouchingHunks(HunkList& list)
{
	if (list.count < 2)
		return;
	// hunks[last] is the hunk that grows; hunks[next] is the one looked at.
	const IpsFormat& format = *list.format;
	Hunk* hunks = list.hunks;
	uint64_t last = 0;
	for (uint64_t next = 1; next < list.count; next++) {
		Hunk b = hunks[next];
		Hunk& a = hunks[last];
		if (!ipsJoinable(format, a.offset, a.size, b.offset)) {
			hunks[++last] = b;
			continue;
		}
		uint64_t sum = a.size + b.size;
		if (sum <= format.maxRecord) {
			a.size = sum;
			continue;
		}
		// Cut: a takes a whole record and b the rest, from where a ends.
		uint64_t front = ipsFirstRecord(format, a.offset, sum);
		a.size = front;
		b.offset = uint32_t(a.offset + front);
		b.size = sum - front;
		hunks[++last] = b;
	}
	list.count = last + 1;
}
