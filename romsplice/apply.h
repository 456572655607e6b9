// Writing the patched image, in each of the ways romsplice has: patched in
// memory, streamed a window at a time, or only what the records cover
// written over the kernel's copy of the ROM. All of them paint the records
// as romsplice/paint.h does; a window at a time, from the records that
// romsplice/window_index.h lists for each window.
#ifndef ROMSPLICE_APPLY_H
#define ROMSPLICE_APPLY_H

#include <cstdint>

#include "romsplice/patch.h"

enum ImageWrite {
	IMAGE_WRITTEN,
	IMAGE_ROM_SHORT,    // the ROM ended before the image did
	IMAGE_READ_FAILED,  // a read of the ROM failed
	IMAGE_WRITE_FAILED, // a write to OUT failed
	IMAGE_NO_MEMORY,    // no memory for a window
};

// Into an image in memory, of the size the patch was checked against.
void applyIpsPatch(unsigned char* image, uint64_t size, const PatchBuffer& patch);

// Writes `size` bytes to `out`, in order, with write.
bool writeAll(int out, const unsigned char* bytes, uint64_t size);

// Reads the first `size` bytes of the ROM at `rom` (by position, from its
// start) a window at a time, paints the records into each and writes it to
// `out` in order. Memory: one window and the index of the windows' records
// (at most 16 bytes a window and INDEX_ENTRIES positions), whatever the
// image's size.
ImageWrite streamPatchedImage(int rom, uint64_t size, const PatchBuffer& patch, int out);

// `out` holds the ROM's image already: writes over it, by position, only the
// bytes that the records cover, each once, in image order, each run of
// covered bytes with one write.
ImageWrite overlayPatch(int out, uint64_t size, const PatchBuffer& patch);

#endif
