// Writing the hunks as an IPS patch, baserom.ips.
#ifndef ROMQUARRY_OUTPUT_PATCH_WRITER_H
#define ROMQUARRY_OUTPUT_PATCH_WRITER_H

#include <cstdio>

#include "romquarry/output/outputs.h"
#include "romquarry/scan/base_rom.h"
#include "romquarry/scan/hunks.h"
#include "romquarry/scan/past_end.h"

// How much of baserom.gba is read at a time; every record fits.
static const size_t READ_WINDOW_SIZE = 1 << 20;

// Opens outputs.patch and writes one record per hunk, in list order, with
// its bytes read from the open base ROM `rom`; the patch is put in place by
// commitOutputs. Every failure ends the run and gives up the outputs; a
// hunk that cannot be read is told by what `pastEnd` noted.
void writeIpsPatch(const HunkList& list, const BaseRom& rom, const SpanPastEnd& pastEnd, RunOutputs& outputs);

#endif
