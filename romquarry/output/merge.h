// Sorting the hunks by offset and joining touching ones into records.
#ifndef ROMQUARRY_OUTPUT_MERGE_H
#define ROMQUARRY_OUTPUT_MERGE_H

#include "romquarry/scan/hunks.h"

// Three-way comparison of the Hunks at `a` and `b` by offset: -1, 0 or 1.
// The order mergeHunks sorts in.
int cmp_baserom(const void* a, const void* b);

// Sorts the list by offset, then joins its touching hunks.
void mergeHunks(HunkList& list);

// For the --gas reading: sorts the list by offset, gives each byte that two
// or more hunks cover once (a hunk keeps only what lies past the bytes
// before it; one inside them is dropped), then joins the touching hunks, so
// that overlapping and repeated spans give the records of their union. A
// remainder that would start at the reserved offset takes in the byte in
// front; one that could not start a record at all stays as it was.
void mergeHunksUnited(HunkList& list);

// Joins each run of touching hunks, in list order, into as few hunks as the
// IPS limits allow, and compacts the list in place. Overlapping or repeated
// spans are never joined with each other.
void joinTouchingHunks(HunkList& list);

#endif
