// Writing the hunks as an IPS patch, baserom.ips.
#ifndef ROMQUARRY_PATCH_WRITER_H
#define ROMQUARRY_PATCH_WRITER_H

#include <cstdio>

#include "romquarry/hunks.h"

static const char PATCH_PATH[] = "baserom.ips";
static const size_t WRITE_BUFFER_SIZE = 0x10000;

// One record per hunk, in list order, with its bytes copied out of
// `baserom`. baserom.ips is replaced only when the whole patch has been
// written; every failure ends the run and leaves it as it was.
void writeIpsPatch(const HunkList& list, FILE* baserom);

#endif
