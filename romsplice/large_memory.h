// Memory for whole patches and images.
#ifndef ROMSPLICE_LARGE_MEMORY_H
#define ROMSPLICE_LARGE_MEMORY_H

#include <cstdint>

// A block of at least `size` bytes (at least one), to be released with
// free() and grown with realloc(), aligned to a page at least; null when
// there is no such memory. A large
// block is backed by huge pages where the system offers them: filling 16 MiB
// of fresh memory otherwise costs a page fault and a cleared page per 4 KiB,
// which is more than the copy that fills it.
unsigned char* allocateLarge(uint64_t size);

#endif
