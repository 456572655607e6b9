/*
 * Takes in a ROM and writes its patched copy. loadRom fills `bytes` unless fstat shows a regular
 * file, and writeImage goes by that: bytes in memory are patched in place, otherwise the image
 * comes from the descriptor, by a kernel copy or by streaming. writeImage only reports how it
 * went, so that writePatchedImage can abandon the output before a message ends the run.
 */
#include "romsplice/rom_image.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "common/fail.h"
#include "romsplice/apply.h"
#include "romsplice/kernel_copy.h"
#include "romsplice/large_memory.h"
#include "romsplice/messages.h"
#include "romsplice/read_block.h"

static const uint64_t FIRST_ROM_BLOCK = 1 << 20;

// Reads what `fd` holds to its end, up to one byte past the limit.
static void readToEnd(RomImage& rom, const char* path)
{
	GrowingBlock block{static_cast<unsigned char*>(malloc(size_t(FIRST_ROM_BLOCK))), 0, FIRST_ROM_BLOCK};
	if (!block.bytes)
		failImageAllocation();
	// One byte past the limit is asked for, so BLOCK_HOLDS means the ROM is too long, while one of
	// exactly ROM_MEMORY_LIMIT bytes gives BLOCK_ENDED and is accepted.
	BlockRead read = readIntoBlock(rom.fd, block, ROM_MEMORY_LIMIT + 1, ROM_MEMORY_LIMIT + 1);
	rom.bytes = block.bytes;
	rom.size = block.size;
	if (read == BLOCK_NO_MEMORY)
		failImageAllocation();
	if (read == BLOCK_READ_FAILED)
		failRomRead(errno);
	if (read == BLOCK_HOLDS)
		failRomWithoutEnd(path, ROM_MEMORY_LIMIT);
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
	// Stays so for an empty ROM or an OUT that is not replaced, which leads to streaming below.
	CopyResult copied = COPY_UNSUPPORTED;
	if (out.kind == OUTPUT_REPLACED && rom.size > 0)
		copied = copyInKernel(rom.fd, to, rom.size);
	if (copied == COPY_DONE)
		return overlayPatch(to, rom.size, patch);
	if (copied == COPY_SHORT)
		return IMAGE_ROM_SHORT;
	if (copied == COPY_READ_FAILED)
		return IMAGE_READ_FAILED;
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
		// Kept now, since abandoning the output may change errno.
		int error = errno;
		abandonOutput(out);
		if (written == IMAGE_ROM_SHORT)
			failRomShrank();
		if (written == IMAGE_READ_FAILED)
			failRomRead(error);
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
