#include "romsplice/rom_image.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

#include "common/fail.h"
#include "common/replace_file.h"

void markTouched(RomImage& image, uint64_t offset, uint64_t length)
{
	if (length == 0)
		return;
	for (uint64_t block = offset / IMAGE_BLOCK_SIZE; block <= (offset + length - 1) / IMAGE_BLOCK_SIZE; block++)
		image.touched[block] = 1;
}

static uint64_t blockCount(uint64_t size)
{
	return (size + IMAGE_BLOCK_SIZE - 1) / IMAGE_BLOCK_SIZE;
}

void loadRomImage(FILE* rom, RomImage& image)
{
	if (fseeko(rom, 0, SEEK_END) != 0)
		fail("read ROM\n");
	off_t end = ftello(rom);
	if (end < 0 || fseeko(rom, 0, SEEK_SET) != 0)
		fail("read ROM\n");
	image.size = uint64_t(end);
	if (image.size > SIZE_MAX)
		fail("failed to allocate dest buffer\n");
	image.touched = static_cast<unsigned char*>(calloc(blockCount(image.size) + 1, 1));
	if (!image.touched)
		fail("failed to allocate dest buffer\n");

	// A private mapping reads only the pages that records change.
	image.mapped = false;
	if (image.size > 0) {
		void* map = mmap(nullptr, size_t(image.size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(rom), 0);
		if (map != MAP_FAILED) {
			image.bytes = static_cast<unsigned char*>(map);
			image.mapped = true;
			return;
		}
	}
	image.bytes = static_cast<unsigned char*>(malloc(image.size ? size_t(image.size) : 1));
	if (!image.bytes)
		fail("failed to allocate dest buffer\n");
	if (fread(image.bytes, 1, size_t(image.size), rom) != image.size)
		fail("read ROM\n");
}

static bool writeAt(int fd, const unsigned char* bytes, uint64_t size, uint64_t offset)
{
	while (size > 0) {
		ssize_t n = pwrite(fd, bytes, size_t(size), off_t(offset));
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		bytes += n;
		size -= uint64_t(n);
		offset += uint64_t(n);
	}
	return true;
}

// Copies [offset, offset + size) of `from` to the same place in `to` inside
// the kernel. Returns 1 when done, 0 on failure, -1 when the system can't.
static int copyRange(int from, int to, uint64_t offset, uint64_t size)
{
	off_t in = off_t(offset), out = off_t(offset);
	bool first = true;
	while (size > 0) {
		ssize_t n = copy_file_range(from, &in, to, &out, size_t(size), 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && first && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
			return -1;
		if (n <= 0)
			return 0;
		size -= uint64_t(n);
		first = false;
	}
	return 1;
}

// Builds the new file from the ROM file and the changed blocks of the image;
// falls back to writing everything where the system can't copy.
static bool writeCopying(const RomImage& image, int rom, int out)
{
	uint64_t blocks = blockCount(image.size);
	for (uint64_t block = 0; block < blocks;) {
		uint64_t last = block;
		while (last + 1 < blocks && image.touched[last + 1] == image.touched[block])
			last++;
		uint64_t offset = block * IMAGE_BLOCK_SIZE;
		uint64_t end = (last + 1) * IMAGE_BLOCK_SIZE < image.size ? (last + 1) * IMAGE_BLOCK_SIZE : image.size;
		int copied = image.touched[block] ? -1 : copyRange(rom, out, offset, end - offset);
		if (copied == 0 || (copied < 0 && !writeAt(out, image.bytes + offset, end - offset, offset)))
			return false;
		block = last + 1;
	}
	return true;
}

void writeRomImage(const RomImage& image, FILE* rom, const char* path)
{
	Replacement out;
	ReplaceStatus status = openReplacement(out, path);
	if (status == REPLACE_OPEN_FAILED)
		fail("failed to open file \"%s\" for writing\n", path);
	bool ok = status == REPLACE_OK;
	if (ok && image.mapped && !out.tempPath.empty())
		ok = writeCopying(image, fileno(rom), fileno(out.stream));
	else if (ok)
		ok = fwrite(image.bytes, 1, size_t(image.size), out.stream) == image.size;
	if (ok && commitReplacement(out))
		return;
	abandonReplacement(out);
	fail("failed to write file \"%s\"\n", path);
}

void releaseRomImage(RomImage& image)
{
	if (image.mapped)
		munmap(image.bytes, size_t(image.size));
	else
		free(image.bytes);
	free(image.touched);
}
