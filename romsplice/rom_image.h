// The ROM image in memory: loaded once at its exact size, patched in place,
// written out whole.
#ifndef ROMSPLICE_ROM_IMAGE_H
#define ROMSPLICE_ROM_IMAGE_H

#include <cstdint>
#include <cstdio>

// Blocks of the image that records may have changed are marked, so that
// only those need writing when the rest can be copied file to file.
static const uint64_t IMAGE_BLOCK_SIZE = 0x10000;

struct RomImage {
	unsigned char* bytes;
	uint64_t size;
	unsigned char* touched; // one mark per block
	bool mapped;            // bytes map the ROM file privately
};

// Marks the blocks that bytes [offset, offset + length) fall in.
void markTouched(RomImage& image, uint64_t offset, uint64_t length);

// Loads the whole of `rom`. Fails with "read ROM\n" when its length can't be
// found or fewer bytes can be read, and "failed to allocate dest buffer\n".
void loadRomImage(FILE* rom, RomImage& image);

// Writes the image to `path`, replacing the file there only once all of it
// has been written; `rom` is the file the image was loaded from.
void writeRomImage(const RomImage& image, FILE* rom, const char* path);

void releaseRomImage(RomImage& image);

#endif
