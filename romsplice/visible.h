// Which record of a patch shows at each byte of the image: where records
// overlap, the later one wins. Writing only what shows, in image order,
// writes each byte once instead of once per record that covers it.
#ifndef ROMSPLICE_VISIBLE_H
#define ROMSPLICE_VISIBLE_H

#include <cstdint>

#include "romsplice/patch.h"

// `length` bytes at `offset`, taken from `data`, or for a run (null `data`)
// `length` copies of `value`. A piece lies inside one record.
struct Piece {
	uint64_t offset;
	uint32_t length;
	const unsigned char* data;
	unsigned char value;
};

struct PieceList {
	Piece* pieces; // in image order, none overlapping
	uint64_t count;
};

// At most this many records are sorted out; the memory it takes (about 40
// bytes a record) stays within a few MiB.
static const uint64_t VISIBLE_MAX_RECORDS = 1 << 16;

// The pieces of a checked patch that show in the patched image. False, with
// nothing to release, when the patch has more than VISIBLE_MAX_RECORDS
// records or there is no memory for them: then the records are to be
// applied one after another instead.
bool findVisiblePieces(const PatchBuffer& patch, PieceList& list);

void releasePieces(PieceList& list);

#endif
