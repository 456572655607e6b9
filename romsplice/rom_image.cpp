#include "romsplice/rom_image.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "common/fail.h"
#include "common/output_file.h"
#include "romsplice/apply.h"
#include "romsplice/kernel_copy.h"
#include "romsplice/large_memory.h"
#include "romsplice/messages.h"

uint64_t romLength(FILE* rom)
{
	int fd = fileno(rom);
	struct stat st;
	if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
		return uint64_t(st.st_size);
	off_t end = lseek(fd, 0, SEEK_END);
	if (end < 0)
		failRomLength(errno);
	return uint64_t(end);
}

[[noreturn]] static void failOutput(OutputFile& out, const char* format, ...) ROMTOOLS_PRINTF(2, 3);
static void failOutput(OutputFile& out, const char* format, ...)
{
	abandonOutput(out);
	va_list args;
	va_start(args, format);
	failWith(format, args);
}

// Gives up OUT, then fails with MSG_WRITE_OUTPUT and the system's reason.
[[noreturn]] static void failWriteOutput(OutputFile& out, const char* path, int error)
{
	abandonOutput(out);
	failWriteOutput(path, error);
}

[[noreturn]] static void failRomShrank(OutputFile& out)
{
	abandonOutput(out);
	failRomShrank();
}

// Reads `size` bytes from the start of `fd`; false when fewer come.
static bool readAll(int fd, unsigned char* bytes, uint64_t size)
{
	uint64_t done = 0;
	while (done < size) {
		ssize_t n = pread(fd, bytes + done, size_t(size - done), off_t(done));
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		done += uint64_t(n);
	}
	return true;
}

// The portable way: the whole image in memory, patched, written at once.
static bool writeFromMemory(int rom, uint64_t size, const PatchBuffer& patch, OutputFile& out)
{
	unsigned char* image = allocateLarge(size);
	if (!image) {
		abandonOutput(out);
		failImageAllocation();
	}
	if (!readAll(rom, image, size))
		failRomShrank(out);
	applyIpsPatch(image, patch);
	bool ok = fwrite(image, 1, size_t(size), out.stream) == size;
	free(image);
	return ok;
}

void writePatchedImage(FILE* rom, uint64_t size, const PatchBuffer& patch, const char* path)
{
	OutputFile out;
	OutputStatus status = openOutput(out, path);
	int error = errno;
	if (status == OUTPUT_OPEN_FAILED)
		failOutput(out, MSG_OPEN_OUTPUT, path);
	if (status == OUTPUT_WRITE_FAILED)
		failWriteOutput(out, path, error);

	CopyResult copied = COPY_UNSUPPORTED;
	if (out.kind == OUTPUT_REPLACED && size > 0)
		copied = copyInKernel(fileno(rom), fileno(out.stream), size);
	bool ok;
	if (copied == COPY_DONE)
		ok = applyIpsPatchToFile(fileno(out.stream), patch);
	else if (copied == COPY_SHORT)
		failRomShrank(out);
	else if (copied == COPY_FAILED)
		ok = false;
	else
		ok = writeFromMemory(fileno(rom), size, patch, out);
	if (!ok || !commitOutput(out))
		failWriteOutput(out, path, errno);
}
