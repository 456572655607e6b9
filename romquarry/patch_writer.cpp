#include "romquarry/patch_writer.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "ips/ips.h"
#include "romquarry/messages.h"

static_assert(READ_WINDOW_SIZE >= IPS_MAX_RECORD, "a record must fit the read window");

// A stretch of baserom.gba read into memory. Records come in ascending
// order, so each window serves many of them; it is read with pread, which
// reports a file that has shrunk as a short read rather than a fault.
struct BaseRomWindow {
	int fd;
	unsigned char* bytes;
	uint64_t start;
	uint64_t length;
};

static bool fillWindow(BaseRomWindow& window, uint64_t offset, const char*& error)
{
	window.start = offset;
	window.length = 0;
	while (window.length < READ_WINDOW_SIZE) {
		ssize_t n = pread(window.fd, window.bytes + window.length, READ_WINDOW_SIZE - window.length,
		                  off_t(offset + window.length));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && errno == ESPIPE) {
			error = MSG_BASEROM_SEEK;
			return false;
		}
		if (n <= 0)
			break;
		window.length += uint64_t(n);
	}
	return true;
}

// The bytes of the hunk, or null with `error` set.
static const unsigned char* hunkBytes(BaseRomWindow& window, const Hunk& hunk, const char*& error)
{
	uint64_t end = uint64_t{hunk.offset} + hunk.size;
	if (hunk.offset < window.start || end > window.start + window.length) {
		if (!fillWindow(window, hunk.offset, error))
			return nullptr;
	}
	if (end > window.start + window.length) {
		error = MSG_BASEROM_READ;
		return nullptr;
	}
	return window.bytes + (hunk.offset - window.start);
}

// The small pieces of the patch (its header, record headers, trailer), a
// byte at a time into the stream's buffer.
static void putBytes(RunOutputs& outputs, const void* bytes, size_t n)
{
	const unsigned char* p = static_cast<const unsigned char*>(bytes);
	FILE* stream = outputs.patch.stream;
	for (size_t i = 0; i < n; i++) {
		if (putc_unlocked(p[i], stream) == EOF)
			failOutputs(outputs, "%s", MSG_WRITE);
	}
}

void writeIpsPatch(const HunkList& list, FILE* baserom, RunOutputs& outputs)
{
	OutputStatus status = openOutput(outputs.patch, PATCH_PATH);
	if (status == OUTPUT_OPEN_FAILED)
		failOutputs(outputs, MSG_OPEN_OUTPUT, PATCH_PATH);
	outputs.patchOpen = true;
	if (status == OUTPUT_WRITE_FAILED)
		failOutputs(outputs, "%s", MSG_WRITE);
	FILE* out = outputs.patch.stream;

	BaseRomWindow window{fileno(baserom), static_cast<unsigned char*>(malloc(READ_WINDOW_SIZE)), 0, 0};
	if (!window.bytes)
		failOutputs(outputs, "%s", MSG_WRITE_BUFFER);

	putBytes(outputs, IPS_HEADER, IPS_HEADER_SIZE);
	for (uint64_t i = 0; i < list.count; i++) {
		const Hunk& hunk = list.hunks[i];
		// The header below holds 24 bits of offset and 16 of size: a hunk
		// that does not fit would be written as another record.
		if (!ipsRecordFits(hunk.offset, hunk.size))
			failOutputs(outputs, MSG_UNFIT_HUNK, unsigned(hunk.offset), (unsigned long long)hunk.size);
		unsigned char header[IPS_RECORD_HEADER_SIZE];
		encodeRecordHeader(hunk.offset, uint32_t(hunk.size), header);
		putBytes(outputs, header, sizeof header);
		const char* error = nullptr;
		const unsigned char* data = hunkBytes(window, hunk, error);
		if (!data)
			failOutputs(outputs, "%s", error);
		if (fwrite(data, 1, size_t(hunk.size), out) != hunk.size)
			failOutputs(outputs, "%s", MSG_WRITE);
	}
	free(window.bytes);
	putBytes(outputs, IPS_TRAILER, IPS_TRAILER_SIZE);
}
