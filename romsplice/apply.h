// Applying the records of a checked IPS patch, in file order, so that where
// two overlap the later one wins.
#ifndef ROMSPLICE_APPLY_H
#define ROMSPLICE_APPLY_H

#include <cstdint>

#include "romsplice/patch.h"

// Into an image in memory, of the size the patch was checked against.
void applyIpsPatch(unsigned char* image, const PatchBuffer& patch);

// Into the file open at `fd`, which already holds the image: only the bytes
// that show in the patched image are written, in image order, each once
// (where the records are too many to sort out, each record in turn).
// False when a write fails.
bool applyIpsPatchToFile(int fd, const PatchBuffer& patch);

#endif
