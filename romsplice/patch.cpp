#include "romsplice/patch.h"

#include <cstdlib>
#include <sys/stat.h>

#include "ips/ips.h"
#include "romsplice/large_memory.h"
#include "romsplice/messages.h"
#include "romsplice/read_block.h"

static const uint64_t FIRST_READ = 1 << 16;
static const uint64_t LARGEST_FIRST_READ = 1 << 26;

// A record may end beyond 4 GiB, a position only a 64-bit off_t can name.
static_assert(sizeof(off_t) >= 8, "file positions must hold every record's end");

// Whether the first `upTo` bytes are in memory, reading on as far as needed;
// nothing is read once they are.
static bool have(PatchBuffer& patch, uint64_t upTo)
{
	if (patch.size < upTo && patch.fd >= 0) {
		GrowingBlock block{patch.bytes, patch.size, patch.capacity};
		BlockRead read = readIntoBlock(patch.fd, block, upTo, UINT64_MAX);
		patch.bytes = block.bytes;
		patch.size = block.size;
		patch.capacity = block.capacity;
		if (read == BLOCK_NO_MEMORY)
			failPatchAllocation();
		if (read != BLOCK_HOLDS)
			patch.fd = -1; // the end, or a failure: either way the bytes stop here
	}
	return patch.size >= upTo;
}

// The `width` bytes of the patch from `at` on, each 0xFF past its end.
static const unsigned char* fieldAt(PatchBuffer& patch, uint64_t at, size_t width,
                                    unsigned char field[IPS_MAX_RECORD_HEADER_SIZE])
{
	if (have(patch, at + width))
		return patch.bytes + at;
	for (size_t i = 0; i < width; i++)
		field[i] = at + i < patch.size ? patch.bytes[at + i] : 0xFF;
	return field;
}

void readPatchHeader(PatchBuffer& patch, FILE* stream)
{
	patch.fd = fileno(stream);
	patch.size = 0;
	patch.end = 0;
	// A regular file is read whole at once where it is not too large.
	struct stat st;
	patch.capacity = FIRST_READ;
	if (fstat(patch.fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) >= FIRST_READ)
		patch.capacity = uint64_t(st.st_size) < LARGEST_FIRST_READ ? uint64_t(st.st_size) + 1 : LARGEST_FIRST_READ;
	patch.bytes = allocateLarge(patch.capacity);
	if (!patch.bytes)
		failPatchAllocation();
	if (!have(patch, IPS_HEADER_SIZE))
		failReadMagic(patch.size);
	patch.format = ipsFormatOfHeader(patch.bytes);
	if (!patch.format)
		failMalformedPatch(patch.bytes, IPS_HEADER_SIZE);
}

// The patch's length, once read as far as `record` reaches, for a message
// about it.
static uint64_t sizeFor(PatchBuffer& patch, const RecordRead& record)
{
	have(patch, record.dataEnd);
	return patch.size;
}

void checkPatchRecords(PatchBuffer& patch, uint64_t imageSize)
{
	const IpsFormat& format = *patch.format;
	unsigned char field[IPS_MAX_RECORD_HEADER_SIZE];
	uint64_t at = IPS_HEADER_SIZE;
	for (uint64_t number = 1;; number++) {
		uint32_t offset = ipsDecodeOffset(format, fieldAt(patch, at, format.offsetWidth, field));
		at += format.offsetWidth;
		if (offset == format.reservedOffset)
			break;
		uint32_t length = ipsDecodeSize(fieldAt(patch, at, IPS_SIZE_WIDTH, field));
		at += IPS_SIZE_WIDTH;
		RecordRead record{number, at, at + length, offset, length, false, true, &format};
		if (length == 0) {
			record.run = true;
			record.dataEnd = at + IPS_RUN_FIELDS_SIZE;
			if (!have(patch, at + IPS_RUN_FIELDS_SIZE)) {
				record.lengthKnown = false;
				failReadSegment(record, imageSize, sizeFor(patch, record));
			}
			length = record.length = ipsDecodeSize(patch.bytes + at);
			at += IPS_RUN_FIELDS_SIZE;
			if (uint64_t{offset} + length > imageSize)
				failPastEnd(record, imageSize, sizeFor(patch, record));
			continue;
		}
		if (uint64_t{offset} + length > imageSize)
			failPastEnd(record, imageSize, sizeFor(patch, record));
		if (!have(patch, at + length))
			failReadSegment(record, imageSize, sizeFor(patch, record));
		at += length;
	}
	patch.end = at;
}

bool nextPatchRecord(const PatchBuffer& patch, uint64_t& at, PatchRecord& record)
{
	const IpsFormat& format = *patch.format;
	if (at + ipsTrailerSize(format) >= patch.end)
		return false;
	const unsigned char* p = patch.bytes + at;
	record.offset = ipsDecodeOffset(format, p);
	p += format.offsetWidth;
	record.length = ipsDecodeSize(p);
	p += IPS_SIZE_WIDTH;
	record.run = record.length == 0;
	if (record.run) {
		record.length = ipsDecodeSize(p);
		record.value = p[IPS_SIZE_WIDTH];
		record.data = nullptr;
		p += IPS_RUN_FIELDS_SIZE;
	} else {
		record.data = p;
		p += record.length;
	}
	at = uint64_t(p - patch.bytes);
	return true;
}

void releasePatch(PatchBuffer& patch)
{
	free(patch.bytes);
	patch.bytes = nullptr;
}
