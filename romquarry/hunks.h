// The spans of baserom.gba that go into the patch.
#ifndef ROMQUARRY_HUNKS_H
#define ROMQUARRY_HUNKS_H

#include <cstdint>

struct Hunk {
	uint32_t offset;
	uint64_t size;
};

// A growable array; the source scan appends, merging compacts in place.
struct HunkList {
	Hunk* hunks;
	uint64_t count;
	uint64_t capacity;
};

static const uint64_t HUNK_LIST_FIRST_CAPACITY = 256;

// Appends one hunk, doubling the storage when the list is full (an empty
// list gets HUNK_LIST_FIRST_CAPACITY). Returns false, with the list as it
// was, when no more storage can be had.
bool appendHunk(HunkList& list, Hunk hunk);

#endif
