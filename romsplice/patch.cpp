#include "romsplice/patch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "ips/ips.h"
#include "romsplice/large_memory.h"
#include "romsplice/messages.h"

static const uint64_t FIRST_READ = 1 << 16;
static const uint64_t LARGEST_FIRST_READ = 1 << 26;
static const size_t RUN_FIELDS_SIZE = 3;

// Whether the first `upTo` bytes are in memory, reading on as far as needed;
// nothing is read once they are.
static bool have(PatchBuffer& patch, uint64_t upTo)
{
	while (patch.size < upTo && patch.fd >= 0) {
		if (patch.size == patch.capacity) {
			uint64_t grown = patch.capacity * 2;
			unsigned char* moved = grown <= SIZE_MAX ? static_cast<unsigned char*>(realloc(patch.bytes, size_t(grown))) : nullptr;
			if (!moved)
				failPatchAllocation();
			patch.bytes = moved;
			patch.capacity = grown;
		}
		ssize_t n = read(patch.fd, patch.bytes + patch.size, size_t(patch.capacity - patch.size));
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			patch.fd = -1; // the end, or a failure: either way the bytes stop here
		else
			patch.size += uint64_t(n);
	}
	return patch.size >= upTo;
}

// Byte `at` of the patch, 0xFF past its end.
static uint32_t byteAt(PatchBuffer& patch, uint64_t at)
{
	return have(patch, at + 1) ? patch.bytes[at] : 0xFF;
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
	if (memcmp(patch.bytes, IPS_HEADER, IPS_HEADER_SIZE) != 0)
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
	uint64_t at = IPS_HEADER_SIZE;
	for (uint64_t number = 1;; number++) {
		uint32_t offset = decodeRecordOffset(byteAt(patch, at), byteAt(patch, at + 1), byteAt(patch, at + 2));
		at += 3;
		if (offset == IPS_EOF_OFFSET)
			break;
		uint32_t length = decodeRecordSize(byteAt(patch, at), byteAt(patch, at + 1));
		at += 2;
		RecordRead record{number, at, at + length, offset, length, false, true};
		if (length == 0) {
			record.run = true;
			record.dataEnd = at + RUN_FIELDS_SIZE;
			if (!have(patch, at + RUN_FIELDS_SIZE)) {
				record.lengthKnown = false;
				failReadSegment(record, imageSize, sizeFor(patch, record));
			}
			length = record.length = decodeRecordSize(patch.bytes[at], patch.bytes[at + 1]);
			at += RUN_FIELDS_SIZE;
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
	if (at + IPS_TRAILER_SIZE >= patch.end)
		return false;
	const unsigned char* p = patch.bytes + at;
	record.offset = decodeRecordOffset(p[0], p[1], p[2]);
	record.length = decodeRecordSize(p[3], p[4]);
	record.run = record.length == 0;
	if (record.run) {
		record.length = decodeRecordSize(p[5], p[6]);
		record.value = p[7];
		record.data = nullptr;
		at += IPS_RECORD_HEADER_SIZE + RUN_FIELDS_SIZE;
	} else {
		record.data = p + IPS_RECORD_HEADER_SIZE;
		at += IPS_RECORD_HEADER_SIZE + record.length;
	}
	return true;
}

void releasePatch(PatchBuffer& patch)
{
	free(patch.bytes);
	patch.bytes = nullptr;
}
