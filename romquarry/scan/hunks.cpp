/*
 * Grows the hunk array by doubling, 256 to 512 and on, as hunks are appended.
 */
#include "romquarry/scan/hunks.h"

#include <cstdlib>

bool growHunks(HunkList& list)
{
	// Beyond this, the doubled capacity in bytes would not fit size_t.
	if (list.capacity > SIZE_MAX / 2 / sizeof(Hunk))
		return false;
	uint64_t grown = list.capacity == 0 ? HUNK_LIST_FIRST_CAPACITY : list.capacity * 2;
	Hunk* moved = static_cast<Hunk*>(realloc(list.hunks, size_t(grown) * sizeof(Hunk)));
	if (!moved)
		return false;
	list.hunks = moved;
	list.capacity = grown;
	return true;
}

bool appendHunk(HunkList& list, Hunk hunk)
{
	if (list.count >= list.capacity && !growHunks(list))
		return false;
	list.hunks[list.count++] = hunk;
	return true;
}
