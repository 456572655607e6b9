#include "romquarry/patch_writer.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "common/replace_file.h"
#include "ips/ips.h"

[[noreturn]] static void failWriting(Replacement& patch, const char* message)
{
	abandonReplacement(patch);
	fputs(message, stderr);
	exit(1);
}

// The bytes of `baserom` mapped into memory, when it is a regular file that
// can be mapped; records are then copied out without a system call each.
struct BaseRomMap {
	const unsigned char* bytes;
	uint64_t size;
	uint64_t released; // pages below this were handed back
};

// Pages this far behind the current record are handed back, so that the
// map never holds much of the file in memory at once.
static const uint64_t MAP_WINDOW = 1 << 20;

static BaseRomMap mapBaseRom(FILE* baserom)
{
	struct stat st;
	if (fstat(fileno(baserom), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
	    uint64_t(st.st_size) > SIZE_MAX)
		return BaseRomMap{nullptr, 0, 0};
	void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fileno(baserom), 0);
	if (map == MAP_FAILED)
		return BaseRomMap{nullptr, 0, 0};
	return BaseRomMap{static_cast<const unsigned char*>(map), uint64_t(st.st_size), 0};
}

// Hands back the mapped pages well behind `offset`. Records come in
// ascending order; one that reaches back further faults its pages in again.
static void releaseBehind(BaseRomMap& map, uint64_t offset)
{
	if (offset <= map.released + 2 * MAP_WINDOW)
		return;
	uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
	uint64_t upTo = (offset - MAP_WINDOW) / page * page;
	madvise(const_cast<unsigned char*>(map.bytes) + map.released, size_t(upTo - map.released), MADV_DONTNEED);
	map.released = upTo;
}

// Where the data of `hunk` are: in the map, or read into `buffer`.
static const unsigned char* hunkData(const Hunk& hunk, BaseRomMap& map, FILE* baserom,
                                     unsigned char* buffer, Replacement& patch)
{
	if (map.bytes) {
		if (hunk.offset + hunk.size > map.size)
			failWriting(patch, "read\n");
		releaseBehind(map, hunk.offset);
		return map.bytes + hunk.offset;
	}
	if (fseeko(baserom, off_t(hunk.offset), SEEK_SET) != 0)
		failWriting(patch, "seek\n");
	if (fread(buffer, 1, size_t(hunk.size), baserom) != hunk.size)
		failWriting(patch, "read\n");
	return buffer;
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

	BaseRomMap map = mapBaseRom(baserom);

	if (!putBytes(reinterpret_cast<const unsigned char*>(IPS_HEADER), IPS_HEADER_SIZE, patch.stream))
		failWriting(patch, "write\n");
	for (uint64_t i = 0; i < list.count; i++) {
		const Hunk& hunk = list.hunks[i];
		unsigned char header[IPS_RECORD_HEADER_SIZE];
		encodeRecordHeader(hunk.offset, uint32_t(hunk.size), header);
		if (!putBytes(header, sizeof header, patch.stream))
			failWriting(patch, "write\n");
		const unsigned char* data = hunkData(hunk, map, baserom, buffer, patch);
		if (fwrite(data, 1, size_t(hunk.size), patch.stream) != hunk.size)
			failWriting(patch, "write\n");
	}
	free(buffer);
	if (map.bytes)
		munmap(const_cast<unsigned char*>(map.bytes), size_t(map.size));
	if (!putBytes(reinterpret_cast<const unsigned char*>(IPS_TRAILER), IPS_TRAILER_SIZE, patch.stream))
		failWriting(patch, "write\n");
	if (!commitReplacement(patch))
		failWriting(patch, "write\n");
	puts("IPS file created at baserom.ips\n");
}
