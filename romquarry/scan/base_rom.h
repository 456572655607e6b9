// The base ROM of a run: opened and measured once, at the start, and read
// by both readings and the patch writer.
#ifndef ROMQUARRY_SCAN_BASE_ROM_H
#define ROMQUARRY_SCAN_BASE_ROM_H

#include <cstdint>
#include <cstdio>

#include "romquarry/scan/sources.h"

// The base ROM, unless told otherwise.
static const char DEFAULT_ROM_PATH[] = "baserom.gba";

struct BaseRom {
	const char* path = DEFAULT_ROM_PATH; // as given, and as messages call it
	FILE* stream = nullptr;              // open for reading, or null before openBaseRom
	// Only a regular file has a size to go by: a device or pipe has none,
	// and `size` is 0 for it.
	bool sizeKnown = false;
	uint64_t size = 0;
	FileIdentity file = {false, 0, 0}; // what it is: an .incbin of another name of it takes its bytes too
};

// Opens the base ROM at `path` and measures it; false, with errno set, when
// it cannot be opened.
bool openBaseRom(BaseRom& rom, const char* path);

// Closes it.
void closeBaseRom(BaseRom& rom);

#endif
