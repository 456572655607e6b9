#include "romsplice/apply.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "ips/ips.h"

void applyIpsPatch(unsigned char* image, const PatchBuffer& patch)
{
	uint64_t at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (nextPatchRecord(patch, at, record)) {
		if (record.run)
			memset(image + record.offset, record.value, record.length);
		else
			memcpy(image + record.offset, record.data, record.length);
	}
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

bool applyIpsPatchToFile(int fd, const PatchBuffer& patch)
{
	unsigned char run[IPS_MAX_RECORD];
	int runValue = -1; // what `run` holds, or -1 before the first run
	uint64_t at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (nextPatchRecord(patch, at, record)) {
		const unsigned char* bytes = record.data;
		if (record.run) {
			if (runValue != record.value) {
				memset(run, record.value, sizeof run);
				runValue = record.value;
			}
			bytes = run;
		}
		if (!writeAt(fd, bytes, record.length, record.offset))
			return false;
	}
	return true;
}
