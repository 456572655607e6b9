// Applying the records of an IPS patch to an image in memory.
#ifndef ROMSPLICE_APPLY_H
#define ROMSPLICE_APPLY_H

#include <cstdio>

#include "romsplice/rom_image.h"

// Reads records from `patch`, positioned just behind the header, until the
// trailer, and writes each into the image as it comes, marking the blocks it
// changes. A record of size 0 is a run: a 2-byte length and one byte to
// repeat. Every failure ends the run; the image is then of no use.
void applyIpsPatch(RomImage& image, FILE* patch);

#endif
