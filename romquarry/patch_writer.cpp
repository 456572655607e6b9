#include "romquarry/patch_writer.h"

#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "common/replace_file.h"
#include "ips/ips.h"

[[noreturn]] static void failWriting(Replacement& patch, const char* message)
{
	abandonReplacement(patch);
	fputs(message, stderr);
	exit(1);
}

static bool putBytes(const unsigned char* bytes, size_t n, FILE* stream)
{
	for (size_t i = 0; i < n; i++) {
		if (putc_unlocked(bytes[i], stream) == EOF)
			return false;
	}
	return true;
}

void writeIpsPatch(const HunkList& list, FILE* baserom)
{
	Replacement patch;
	ReplaceStatus status = openReplacement(patch, PATCH_PATH);
	if (status == REPLACE_OPEN_FAILED) {
		fprintf(stderr, "unable to open file \"%s\" for writing\n", PATCH_PATH);
		exit(1);
	}
	if (status == REPLACE_WRITE_FAILED)
		failWriting(patch, "write\n");

	unsigned char* buffer = static_cast<unsigned char*>(malloc(WRITE_BUFFER_SIZE));
	if (!buffer)
		failWriting(patch, "failed to allocate write buffer\n");

	if (!putBytes(reinterpret_cast<const unsigned char*>(IPS_HEADER), IPS_HEADER_SIZE, patch.stream))
		failWriting(patch, "write\n");
	for (uint64_t i = 0; i < list.count; i++) {
		const Hunk& hunk = list.hunks[i];
		unsigned char header[IPS_RECORD_HEADER_SIZE];
		encodeRecordHeader(hunk.offset, uint32_t(hunk.size), header);
		if (!putBytes(header, sizeof header, patch.stream))
			failWriting(patch, "write\n");
		if (fseeko(baserom, off_t(hunk.offset), SEEK_SET) != 0)
			failWriting(patch, "seek\n");
		size_t size = size_t(hunk.size);
		if (fread(buffer, 1, size, baserom) != size)
			failWriting(patch, "read\n");
		if (fwrite(buffer, 1, size, patch.stream) != size)
			failWriting(patch, "write\n");
	}
	free(buffer);
	if (!putBytes(reinterpret_cast<const unsigned char*>(IPS_TRAILER), IPS_TRAILER_SIZE, patch.stream))
		failWriting(patch, "write\n");
	if (!commitReplacement(patch))
		failWriting(patch, "write\n");
	puts("IPS file created at baserom.ips\n");
}
