// The ROM image: its length, and the patched copy of it written to OUT.
#ifndef ROMSPLICE_ROM_IMAGE_H
#define ROMSPLICE_ROM_IMAGE_H

#include <cstdint>
#include <cstdio>

#include "romsplice/patch.h"

// The length of `rom`, found without reading it. Fails with "read ROM\n"
// when it can't be found (a pipe).
uint64_t romLength(FILE* rom);

// Writes the first `size` bytes of `rom`, with the checked `patch` applied,
// to `path`. Where OUT is replaced, the kernel copies the ROM into the new
// file and only the records are written over it; elsewhere, or where the
// system can't copy, the image is read into memory, patched and written.
// Every failure ends the run and leaves OUT as it was.
void writePatchedImage(FILE* rom, uint64_t size, const PatchBuffer& patch, const char* path);

#endif
