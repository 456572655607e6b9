#include "romsplice/window_index.h"

#include <cassert>
#include <cstdlib>

#include "ips/ips.h"

// Calls `touch(position, w)` for every window w that a record of the patch
// covers a byte of, the records in file order.
template <typename Touch>
static void forEachTouch(const PatchBuffer& patch, uint64_t windowSize, Touch touch)
{
	PatchRecord record;
	for (uint64_t at = IPS_HEADER_SIZE, here = at; nextPatchRecord(patch, at, record); here = at) {
		if (record.length == 0)
			continue;
		uint64_t end = uint64_t{record.offset} + record.length;
		for (uint64_t w = record.offset / windowSize; w * windowSize < end; w++)
			touch(here, w);
	}
}

bool newWindowIndex(WindowIndex& index, const PatchBuffer& patch, uint64_t windowSize, uint64_t reach)
{
	index.windowSize = windowSize;
	index.windows = (reach + windowSize - 1) / windowSize;
	index.first = index.last = 0;
	index.counts = static_cast<uint64_t*>(calloc(size_t(index.windows) + 1, sizeof(uint64_t)));
	index.ends = static_cast<uint64_t*>(calloc(size_t(index.windows) + 1, sizeof(uint64_t)));
	index.positions = nullptr;
	index.capacity = 0;
	if (!index.counts || !index.ends) {
		releaseWindowIndex(index);
		return false;
	}
	uint64_t total = 0;
	forEachTouch(patch, windowSize, [&](uint64_t, uint64_t w) {
		assert(w < index.windows);
		index.counts[w]++;
		total++;
	});
	// No more room than the records take, so that a small patch keeps small.
	index.capacity = total < INDEX_ENTRIES ? size_t(total) : INDEX_ENTRIES;
	index.positions = static_cast<uint64_t*>(malloc((index.capacity + 1) * sizeof(uint64_t)));
	if (!index.positions) {
		releaseWindowIndex(index);
		return false;
	}
	return true;
}

// Lists the windows from `w` on, as many as the index holds; none when the
// records of `w` alone are more than that.
static void listWindows(WindowIndex& index, const PatchBuffer& patch, uint64_t w)
{
	index.first = index.last = w;
	uint64_t total = 0;
	while (index.last < index.windows && total + index.counts[index.last] <= index.capacity) {
		// Where the window's positions start, moved to their end as they come.
		index.ends[index.last - w] = total;
		total += index.counts[index.last];
		index.last++;
	}
	if (index.last == w)
		return;
	forEachTouch(patch, index.windowSize, [&](uint64_t position, uint64_t v) {
		if (v >= index.first && v < index.last)
			index.positions[index.ends[v - index.first]++] = position;
	});
	assert(index.ends[index.last - 1 - w] == total);
}

bool windowRecords(WindowIndex& index, const PatchBuffer& patch, uint64_t w, const uint64_t*& positions,
                   size_t& count)
{
	assert(w >= index.first && w < index.windows);
	if (w >= index.last)
		listWindows(index, patch, w);
	if (w >= index.last)
		return false;
	uint64_t begin = w == index.first ? 0 : index.ends[w - 1 - index.first];
	positions = index.positions + begin;
	count = size_t(index.ends[w - index.first] - begin);
	assert(count == index.counts[w]);
	return true;
}

void releaseWindowIndex(WindowIndex& index)
{
	free(index.counts);
	free(index.ends);
	free(index.positions);
	index.counts = index.ends = index.positions = nullptr;
}
