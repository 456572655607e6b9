#include "romsplice/large_memory.h"

#include <cstdlib>

#if defined(__linux__) && !defined(ROMTOOLS_PORTABLE)
#include <sys/mman.h>
#endif

static const uint64_t HUGE_PAGE = 2u << 20;

unsigned char* allocateLarge(uint64_t size)
{
	if (size >= SIZE_MAX - HUGE_PAGE)
		return nullptr;
	if (size < HUGE_PAGE)
		return static_cast<unsigned char*>(malloc(size ? size_t(size) : 1));
	// Whole huge pages, aligned, so that the kernel can back all of them.
	size_t rounded = size_t((size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE);
	void* block = nullptr;
	if (posix_memalign(&block, size_t(HUGE_PAGE), rounded) != 0)
		return nullptr;
#if defined(__linux__) && !defined(ROMTOOLS_PORTABLE)
	// Only advice: the memory is good either way. Faulting the pages in at
	// once, before the read that fills them, is cheaper than a fault at a
	// time from inside the read.
	madvise(block, rounded, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
	madvise(block, rounded, MADV_POPULATE_WRITE);
#endif
#endif
	return static_cast<unsigned char*>(block);
}
