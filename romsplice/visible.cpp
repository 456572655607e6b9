#include "romsplice/visible.h"

#include <algorithm>
#include <functional>
#include <cstdlib>

#include "ips/ips.h"

struct Sweep {
	PatchRecord* records;
	uint32_t* order; // record numbers by offset
	uint32_t* heap;  // records that cover the sweep's position (and some that
	                 // ended), the latest on top
	uint64_t heapSize;
};

static uint64_t endOf(const PatchRecord& record)
{
	return uint64_t{record.offset} + record.length;
}

// Adds `length` bytes of `record` at `offset`, joining them to the last
// piece where they continue it: the bytes that follow its data in the patch,
// or more of a run of the same value.
static void addPiece(PieceList& list, const PatchRecord& record, uint64_t offset, uint64_t length)
{
	uint64_t into = offset - record.offset;
	const unsigned char* data = record.run ? nullptr : record.data + into;
	if (list.count > 0) {
		Piece& last = list.pieces[list.count - 1];
		bool sameRecord = record.run ? last.data == nullptr && last.value == record.value
		                             : last.data != nullptr && last.data + last.length == data;
		if (sameRecord && last.offset + last.length == offset) {
			last.length += uint32_t(length);
			return;
		}
	}
	list.pieces[list.count++] = Piece{offset, uint32_t(length), data, record.value};
}

// Walks the image from offset 0, keeping the records that cover the current
// position in a heap by record number, so that the latest is on top. A piece
// ends where its record ends or where the next record starts, whichever
// comes first, so there are at most two pieces a record.
static void sweep(Sweep& s, uint64_t count, PieceList& list)
{
	std::less<uint32_t> earlier;
	uint64_t position = 0, next = 0;
	for (;;) {
		while (next < count && s.records[s.order[next]].offset <= position) {
			s.heap[s.heapSize++] = s.order[next++];
			std::push_heap(s.heap, s.heap + s.heapSize, earlier);
		}
		while (s.heapSize > 0 && endOf(s.records[s.heap[0]]) <= position)
			std::pop_heap(s.heap, s.heap + s.heapSize--, earlier);
		if (s.heapSize == 0) {
			if (next == count)
				return;
			position = s.records[s.order[next]].offset;
			continue;
		}
		const PatchRecord& top = s.records[s.heap[0]];
		uint64_t stop = endOf(top);
		if (next < count && s.records[s.order[next]].offset < stop)
			stop = s.records[s.order[next]].offset;
		addPiece(list, top, position, stop - position);
		position = stop;
	}
}

bool findVisiblePieces(const PatchBuffer& patch, PieceList& list)
{
	uint64_t count = 0, at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (count <= VISIBLE_MAX_RECORDS && nextPatchRecord(patch, at, record))
		count++;
	if (count > VISIBLE_MAX_RECORDS)
		return false;
	Sweep s{static_cast<PatchRecord*>(malloc(count * sizeof(PatchRecord) + 1)),
	        static_cast<uint32_t*>(malloc(count * sizeof(uint32_t) + 1)),
	        static_cast<uint32_t*>(malloc(count * sizeof(uint32_t) + 1)), 0};
	list.pieces = static_cast<Piece*>(malloc(2 * count * sizeof(Piece) + 1));
	list.count = 0;
	bool ok = s.records && s.order && s.heap && list.pieces;
	if (ok) {
		at = IPS_HEADER_SIZE;
		for (uint32_t i = 0; i < count; i++) {
			nextPatchRecord(patch, at, s.records[i]);
			s.order[i] = i;
		}
		std::sort(s.order, s.order + count,
		          [&s](uint32_t a, uint32_t b) { return s.records[a].offset < s.records[b].offset; });
		sweep(s, count, list);
	} else {
		releasePieces(list);
	}
	free(s.records);
	free(s.order);
	free(s.heap);
	return ok;
}

void releasePieces(PieceList& list)
{
	free(list.pieces);
	list.pieces = nullptr;
	list.count = 0;
}
