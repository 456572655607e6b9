// The source scan on arbitrary file contents. The input is split at its
// first byte 0x01: before it is t.s, the scanned source; after it inc.s,
// which t.s may include (as may inc.s itself), also found as "sub.s" through
// the include directory "inc".
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "romquarry/plain/source_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const uint8_t* split = static_cast<const uint8_t*>(memchr(data, 1, size));
	size_t first = split ? size_t(split - data) : size;
	setMemoryFile("t.s", data, first);
	setMemoryFile("inc.s", split ? split + 1 : data, split ? size - first - 1 : 0);
	setMemoryFile("inc/sub.s", split ? split + 1 : data, split ? size - first - 1 : 0);

	ScanState scan; // the list grows from empty
	scan.includeDirs = {"inc"};
	beginScan();
	bool failed = false;
	try {
		getIncbinsFromFile(scan, "t.s");
	} catch (const FuzzFailure&) {
		failed = true;
	}
	endScan();
	return finishScan(scan, failed);
}
