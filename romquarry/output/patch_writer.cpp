#include "romquarry/output/patch_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "ips/ips.h"
#include "romquarry/messages/messages.h"

static_assert(READ_WINDOW_SIZE >= IPS_MAX_RECORD, "a record must fit the read window");
static_assert(sizeof(off_t) >= 8, "file positions must reach every record of the base ROM");

// A stretch of baserom.gba read into memory. Records come in ascending
// order, so each window serves many of them; it is read with pread, which
// reports a file that has shrunk as a short read rather than a fault.
struct BaseRomWindow {
	int fd;
	unsigned char* bytes;
	uint64_t start;
	uint64_t length;
};

// Why the base ROM could not be read: MSG_BASEROM_SEEK with the system's
// reason, or MSG_BASEROM_READ where the bytes were not there.
struct ReadFailure {
	const char* message;
	int error;
};

static bool fillWindow(BaseRomWindow& window, uint64_t offset, ReadFailure& failure)
{
	window.start = offset;
	window.length = 0;
	while (window.length < READ_WINDOW_SIZE) {
		ssize_t n = pread(window.fd, window.bytes + window.length, READ_WINDOW_SIZE - window.length,
		                  off_t(offset + window.length));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && errno == ESPIPE) {
			failure = ReadFailure{MSG_BASEROM_SEEK, errno};
			return false;
		}
		if (n <= 0)
			break;
		window.length += uint64_t(n);
	}
	return true;
}

// The bytes of the hunk, or null with `failure` set.
static inline const unsigned char* hunkBytes(BaseRomWindow& window, const Hunk& hunk, ReadFailure& failure)
{
	uint64_t end = uint64_t{hunk.offset} + hunk.size;
	if (hunk.offset < window.start || end > window.start + window.length) {
		if (!fillWindow(window, hunk.offset, failure))
			return nullptr;
	}
	if (end > window.start + window.length) {
		failure = ReadFailure{MSG_BASEROM_READ, 0};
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
			failPatchWrite(outputs, errno);
	}
}

[[noreturn]] static void failRead(RunOutputs& outputs, const ReadFailure& failure, const SpanPastEnd& pastEnd,
                                   const BaseRom& rom)
{
	abandonOutputs(outputs);
	failureLine("%s", failure.message);
	if (failure.error != 0)
		contextLine("%s must be a file that can be read at any offset, not a pipe: %s", rom.path,
		            strerror(failure.error));
	else
		contextPastEnd(pastEnd, rom);
	endFailure();
}

// One record per hunk, in list order, each hunk's bytes read through
// `window`. The format is a constant here, so that a record's header is a
// few fixed stores, as with one format alone.
template <const IpsFormat& FORMAT>
static void writeRecords(const HunkList& list, BaseRomWindow& window, const BaseRom& rom,
                         const SpanPastEnd& pastEnd, RunOutputs& outputs)
{
	for (uint64_t i = 0; i < list.count; i++) {
		const Hunk& hunk = list.hunks[i];
		// A hunk that does not fit would be read back as another record.
		if (!ipsRecordFits(FORMAT, hunk.offset, hunk.size))
			failOutputs(outputs, MSG_UNFIT_HUNK, unsigned(hunk.offset), (unsigned long long)hunk.size);
		unsigned char header[IPS_MAX_RECORD_HEADER_SIZE];
		putBytes(outputs, header, ipsEncodeRecordHeader(FORMAT, hunk.offset, hunk.size, header));
		ReadFailure failure{nullptr, 0};
		const unsigned char* data = hunkBytes(window, hunk, failure);
		if (!data)
			failRead(outputs, failure, pastEnd, rom);
		if (fwrite(data, 1, size_t(hunk.size), outputs.patch.stream) != hunk.size)
			failPatchWrite(outputs, errno);
	}
}

void writeIpsPatch(const HunkList& list, const BaseRom& rom, const SpanPastEnd& pastEnd, RunOutputs& outputs)
{
	openRunOutput(outputs, outputs.patch);

	BaseRomWindow window{fileno(rom.stream), static_cast<unsigned char*>(malloc(READ_WINDOW_SIZE)), 0, 0};
	if (!window.bytes) {
		abandonOutputs(outputs);
		failureLine("%s", MSG_WRITE_BUFFER);
		contextOutOfMemory();
		endFailure();
	}

	const IpsFormat& format = *list.format;
	putBytes(outputs, format.header, IPS_HEADER_SIZE);
	static_assert(sizeof IPS_FORMATS / sizeof IPS_FORMATS[0] == 2, "a record loop for each format");
	if (&format == &IPS32_FORMAT)
		writeRecords<IPS32_FORMAT>(list, window, rom, pastEnd, outputs);
	else
		writeRecords<IPS_FORMAT>(list, window, rom, pastEnd, outputs);
	free(window.bytes);
	putBytes(outputs, format.trailer, ipsTrailerSize(format));
}
