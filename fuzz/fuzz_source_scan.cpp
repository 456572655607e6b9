// The source scan on arbitrary file contents. The input is split at its
// first byte 0x01: before it is t.s, the scanned source; after it inc.s,
// which t.s may include (as may inc.s itself).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "romquarry/source_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	enterScratchDirectory();
	const uint8_t* split = static_cast<const uint8_t*>(memchr(data, 1, size));
	size_t first = split ? size_t(split - data) : size;
	writeScratchFile("t.s", data, first);
	writeScratchFile("inc.s", split ? split + 1 : data, split ? size - first - 1 : 0);

	Hunk* hunks = static_cast<Hunk*>(malloc(256 * sizeof(Hunk)));
	uint64_t count = 0, capacity = 256;
	char* text = nullptr;
	uint64_t textCapacity = 0;
	beginScan(hunks);
	bool failed = false;
	try {
		getIncbinsFromFile(hunks, count, capacity, "t.s", text, textCapacity);
	} catch (const FuzzFailure&) {
		failed = true;
	}
	void* lastHunks = endScan();
	if (!failed) {
		if (lastHunks != hunks || count > capacity)
			abort();
		checkHunks(hunks, count);
		checkMerge(hunks, count);
	}
	free(lastHunks);
	free(text);
	return 0;
}
