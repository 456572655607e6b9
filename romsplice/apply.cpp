#include "romsplice/apply.h"

#include <cstring>

#include "common/fail.h"
#include "ips/ips.h"

static const size_t RUN_FIELDS_SIZE = 3;

void applyIpsPatch(RomImage& image, FILE* patch)
{
	for (;;) {
		// A byte the patch no longer holds reads as 0xFF here.
		int b0 = getc_unlocked(patch);
		int b1 = getc_unlocked(patch);
		int b2 = getc_unlocked(patch);
		uint32_t offset = decodeRecordOffset(b0, b1, b2);
		if (offset == IPS_EOF_OFFSET)
			return;
		int b3 = getc_unlocked(patch);
		int b4 = getc_unlocked(patch);
		uint32_t length = decodeRecordSize(b3, b4);

		if (length == 0) {
			unsigned char run[RUN_FIELDS_SIZE];
			if (fread(run, 1, sizeof run, patch) != sizeof run)
				fail("read segment\n");
			uint32_t runLength = decodeRecordSize(run[0], run[1]);
			if (uint64_t{offset} + runLength > image.size)
				fail("segment extends past end of ROM\n");
			markTouched(image, offset, runLength);
			memset(image.bytes + offset, run[2], runLength);
			continue;
		}
		if (uint64_t{offset} + length > image.size)
			fail("segment extends past end of ROM\n");
		markTouched(image, offset, length);
		if (fread(image.bytes + offset, 1, length, patch) != length)
			fail("read segment\n");
	}
}
