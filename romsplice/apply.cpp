#include "romsplice/apply.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "romsplice/large_memory.h"
#include "romsplice/paint.h"
#include "romsplice/window_index.h"

void applyIpsPatch(unsigned char* image, uint64_t size, const PatchBuffer& patch)
{
	PatchWindow whole{image, nullptr, 0, size};
	uint64_t first, last;
	paintWindow(patch, whole, first, last);
}

enum Moved {
	MOVED_ALL,
	MOVED_SHORT, // a call moved nothing
	MOVE_FAILED, // a call failed; errno says why
};

// Moves `size` bytes by calls of `io(done, count, offset)`, each moving up
// to `count` bytes from `done` bytes in.
template <typename Io>
static Moved moveAll(Io io, uint64_t size, uint64_t offset)
{
	for (uint64_t done = 0; done < size;) {
		ssize_t n = io(done, size_t(size - done), off_t(offset + done));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			return MOVE_FAILED;
		if (n == 0)
			return MOVED_SHORT;
		done += uint64_t(n);
	}
	return MOVED_ALL;
}

bool writeAll(int out, const unsigned char* bytes, uint64_t size)
{
	return moveAll([&](uint64_t done, size_t n, off_t) { return write(out, bytes + done, n); }, size, 0) ==
	       MOVED_ALL;
}

static bool writeAt(int fd, const unsigned char* bytes, uint64_t size, uint64_t offset)
{
	return moveAll([&](uint64_t done, size_t n, off_t at) { return pwrite(fd, bytes + done, n, at); }, size,
	               offset) == MOVED_ALL;
}

// Reads `size` bytes at `offset`. pread reports a file that has shrunk as a
// short read, and a fault of the device as a failure.
static Moved readAt(int fd, unsigned char* bytes, uint64_t size, uint64_t offset)
{
	return moveAll([&](uint64_t done, size_t n, off_t at) { return pread(fd, bytes + done, n, at); }, size, offset);
}

static uint64_t smaller(uint64_t a, uint64_t b)
{
	return a < b ? a : b;
}

// A window of `size` bytes with its bitmap, all clear; null bytes when
// there is no memory for either.
static PatchWindow newWindow(uint64_t size)
{
	PatchWindow window{allocateLarge(size),
	                   static_cast<uint64_t*>(calloc(size_t(coverageWords(size)), sizeof(uint64_t))), 0, 0};
	if (!window.bytes || !window.covered) {
		free(window.bytes);
		free(window.covered);
		window.bytes = nullptr;
		window.covered = nullptr;
	}
	return window;
}

// Paints the window from the records the index lists for it, or from the
// whole patch where they are more than the index holds.
static void paintIndexed(WindowIndex& index, const PatchBuffer& patch, PatchWindow& window, uint64_t& first,
                         uint64_t& last)
{
	const uint64_t* positions = nullptr;
	size_t count = 0;
	if (windowRecords(index, patch, window.start / index.windowSize, positions, count))
		paintListed(patch, window, positions, count, first, last);
	else
		paintWindow(patch, window, first, last);
}

// Clears the window's bitmap for the next window.
static void clearCoverage(PatchWindow& window)
{
	memset(window.covered, 0, size_t(coverageWords(window.length) * sizeof(uint64_t)));
}

ImageWrite streamPatchedImage(int rom, uint64_t size, const PatchBuffer& patch, int out)
{
	PatchWindow window = newWindow(smaller(size, WINDOW_SIZE));
	if (!window.bytes)
		return IMAGE_NO_MEMORY;
	uint64_t reach = patchReach(patch), first, last;
	WindowIndex index;
	if (!newWindowIndex(index, patch, WINDOW_SIZE, reach)) {
		free(window.bytes);
		free(window.covered);
		return IMAGE_NO_MEMORY;
	}
	ImageWrite result = IMAGE_WRITTEN;
	for (; window.start < size; window.start += window.length) {
		window.length = smaller(WINDOW_SIZE, size - window.start);
		Moved read = readAt(rom, window.bytes, window.length, window.start);
		if (read != MOVED_ALL) {
			result = read == MOVE_FAILED ? IMAGE_READ_FAILED : IMAGE_ROM_SHORT;
			break;
		}
		if (window.start < reach) {
			paintIndexed(index, patch, window, first, last);
			clearCoverage(window);
		}
		if (!writeAll(out, window.bytes, window.length)) {
			result = IMAGE_WRITE_FAILED;
			break;
		}
	}
	releaseWindowIndex(index);
	free(window.bytes);
	free(window.covered);
	return result;
}

// Writes each run of covered bytes of the window's [first, last).
static bool writeCovered(int out, const PatchWindow& window, uint64_t first, uint64_t last)
{
	for (uint64_t p = runEnd(window.covered, first, last, false); p < last;) {
		uint64_t end = runEnd(window.covered, p, last, true);
		if (!writeAt(out, window.bytes + p, end - p, window.start + p))
			return false;
		p = runEnd(window.covered, end, last, false);
	}
	return true;
}

ImageWrite overlayPatch(int out, uint64_t size, const PatchBuffer& patch)
{
	uint64_t reach = smaller(patchReach(patch), size);
	if (reach == 0)
		return IMAGE_WRITTEN;
	uint64_t windowSize = smaller(reach, WINDOW_SIZE);
	PatchWindow window = newWindow(windowSize);
	WindowIndex index{};
	bool indexed = window.bytes && newWindowIndex(index, patch, windowSize, reach);
	ImageWrite result = indexed ? IMAGE_WRITTEN : IMAGE_NO_MEMORY;
	for (; result == IMAGE_WRITTEN && window.start < reach; window.start += window.length) {
		window.length = smaller(windowSize, reach - window.start);
		uint64_t first, last;
		paintIndexed(index, patch, window, first, last);
		if (!writeCovered(out, window, first, last))
			result = IMAGE_WRITE_FAILED;
		clearCoverage(window);
	}
	releaseWindowIndex(index);
	free(window.bytes);
	free(window.covered);
	return result;
}
