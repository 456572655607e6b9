#include "romsplice/large_memory.h"

#include <cstdlib>

#include "common/platform.h"

#if ROMTOOLS_HUGE_PAGES
#include <sys/mman.h>
#endif

static const uint64_t HUGE_PAGE = 2u << 20;
static const size_t PAGE = 4096;

#if ROMTOOLS_HUGE_PAGES
// Only advice: the memory is good either way. Faulting the pages in at
// once, before the read that fills them, is cheaper than a fault at a time
// from inside the read.
static void adviseHugePages(void* block, size_t size)
{
	madvise(block, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
	madvise(block, size, MADV_POPULATE_WRITE);
#endif
}
#else
static void adviseHugePages(void*, size_t) {}
#endif

unsigned char* allocateLarge(uint64_t size)
{
	if (size >= SIZE_MAX - HUGE_PAGE)
		return nullptr;
	void* block = nullptr;
	if (size < HUGE_PAGE) {
		// Page-aligned: the kernel copies into such a block several times
		// faster than into one that malloc starts past a page's start.
		if (posix_memalign(&block, PAGE, size ? size_t(size) : 1) != 0)
			return nullptr;
		return static_cast<unsigned char*>(block);
	}
	// Whole huge pages, aligned, so that the kernel can back all of them.
	size_t rounded = size_t((size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE);
	if (posix_memalign(&block, size_t(HUGE_PAGE), rounded) != 0)
		return nullptr;
	adviseHugePages(block, rounded);
	return static_cast<unsigned char*>(block);
}
