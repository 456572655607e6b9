// The ROM image: its length, and the patched copy of it written to OUT.
#ifndef ROMSPLICE_ROM_IMAGE_H
#define ROMSPLICE_ROM_IMAGE_H

#include <cstdint>
#include <cstdio>

#include "common/output_file.h"
#include "romsplice/patch.h"

// The most that is read into memory from a ROM that is not a regular file.
static const uint64_t ROM_MEMORY_LIMIT = uint64_t(512) << 20;

struct RomImage {
	int fd;
	uint64_t size;
	unsigned char* bytes; // the whole image, for a ROM that is not a regular file; else null
};

// A regular file is measured without reading it. Anything else (a FIFO from
// a decompressor, standard input) is read into memory to its end: "read
// ROM\n" when that fails, and a message of its own when it goes on past
// ROM_MEMORY_LIMIT (as a device such as /dev/zero does).
void loadRom(RomImage& rom, FILE* stream, const char* path);

// Writes the image with the checked `patch` applied to the planned output
// `out`. Where OUT is replaced, the kernel copies the ROM into the new file
// and only the records are written over it; elsewhere, or where the system
// can't copy, the image is streamed a window at a time (a ROM in memory is
// patched there and written at once). Every failure ends the run and leaves
// a replaced OUT as it was.
void writePatchedImage(const RomImage& rom, const PatchBuffer& patch, OutputFile& out);

void releaseRom(RomImage& rom);

#endif
