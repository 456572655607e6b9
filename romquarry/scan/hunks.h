// The spans of baserom.gba that go into the patch.
#ifndef ROMQUARRY_SCAN_HUNKS_H
#define ROMQUARRY_SCAN_HUNKS_H

#include <cstdint>

#include "ips/ips.h"

struct Hunk {
	uint32_t offset;
	uint64_t size;
};

// A growable array; the source scan appends, merging compacts in place.
// Every hunk fits one record of `format`.
struct HunkList {
	Hunk* hunks;
	uint64_t count;
	uint64_t capacity;
	const IpsFormat* format = &IPS_FORMAT;
};

// What an empty list grows to first; every later growth doubles.
static const uint64_t HUNK_LIST_FIRST_CAPACITY = 256;

// Makes room for at least one more hunk, by the rule above. Returns false,
// with the list as it was, when no more storage can be had.
bool growHunks(HunkList& list);

// Appends one hunk, growing the list when it is full. Returns false, with
// the list as it was, when no more storage can be had.
bool appendHunk(HunkList& list, Hunk hunk);

#endif
