#include "romsplice/rom_image.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "common/fail.h"
#include "romsplice/apply.h"
#include "romsplice/kernel_copy.h"
#include "romsplice/large_memory.h"
#include "romsplice/messages.h"

static const uint64_t FIRST_ROM_BLOCK = 1 << 20;

// Reads what `fd` holds to its end, up to one byte past the limit.
static void readToEnd(RomImage& rom, const char* path)
{
	uint64_t capacity = FIRST_ROM_BLOCK;
	rom.bytes = static_cast<unsigned char*>(malloc(size_t(capacity)));
	rom.size = 0;
	for (;;) {
		if (!rom.bytes)
			failImageAllocation();
		if (rom.size > ROM_MEMORY_LIMIT)
			failRomWithoutEnd(path, ROM_MEMORY_LIMIT);
		if (rom.size == capacity) {
			capacity = capacity * 2 < ROM_MEMORY_LIMIT + 1 ? capacity * 2 : ROM_MEMORY_LIMIT + 1;
			rom.bytes = static_cast<unsigned char*>(realloc(rom.bytes, size_t(capacity)));
			continue;
		}
		ssize_t n = read(rom.fd, rom.bytes + rom.size, size_t(capacity - rom.size));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			failRomRead(errno);
		if (n == 0)
			return;
		rom.size += uint64_t(n);
	}
}

void loadRom(RomImage& rom, FILE* stream, const char* path)
{
	rom.fd = fileno(stream);
	rom.bytes = nullptr;
	struct stat st;
	if (fstat(rom.fd, &st) == 0 && S_ISREG(st.st_mode)) {
		rom.size = uint64_t(st.st_size);
		return;
	}
	readToEnd(rom, path);
}

// Where the image comes from and where it goes decide the way.
static ImageWrite writeImage(const RomImage& rom, const PatchBuffer& patch, OutputFile& out)
{
	int to = fileno(out.stream);
	if (rom.bytes) {
		applyIpsPatch(rom.bytes, rom.size, patch);
		return writeAll(to, rom.bytes, rom.size) ? IMAGE_WRITTEN : IMAGE_WRITE_FAILED;
	}
	CopyResult copied = COPY_UNSUPPORTED;
	if (out.kind == OUTPUT_REPLACED && rom.size > 0)
		copied = copyInKernel(rom.fd, to, rom.size);
	if (copied == COPY_DONE)
		return overlayPatch(to, rom.size, patch);
	if (copied == COPY_SHORT)
		return IMAGE_ROM_SHORT;
	if (copied == COPY_FAILED)
		return IMAGE_WRITE_FAILED;
	return streamPatchedImage(rom.fd, rom.size, patch, to);
}

void writePatchedImage(const RomImage& rom, const PatchBuffer& patch, OutputFile& out)
{
	if (!openOutput(out))
		fail(MSG_OPEN_OUTPUT, out.path);
	ImageWrite written = writeImage(rom, patch, out);
	if (written != IMAGE_WRITTEN) {
		int error = errno;
		abandonOutput(out);
		if (written == IMAGE_ROM_SHORT)
			failRomShrank();
		if (written == IMAGE_NO_MEMORY)
			failImageAllocation();
		failWriteOutput(out.path, error);
	}
	OutputFile* outputs[] = {&out};
	if (commitOutputs(outputs, 1) != 1)
		failWriteOutput(out.path, errno);
}

void releaseRom(RomImage& rom)
{
	free(rom.bytes);
	rom.bytes = nullptr;
}
