// The linker-script scan on arbitrary scripts, in a directory with a few
// sources that scripts can reach.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "romquarry/plain/linker_script.h"

// Each run scans the input as a script beside these lasting in-memory sources, then checks the
// hunks. The offsets press on the record rules: a full record from 0x444F47 would end at the
// reserved 0x454F46, and one from 0xFFFF00 would end past 0xFFFFFF.
static const char* const SOURCES[][2] = {
	{"data/a.s", "\t.incbin \"baserom.gba\", 0x100, 0x20\n\t.include \"data/b.inc\"\n"},
	{"data/b.inc", "\t.incbin \"baserom.gba\", 0x444F47, 0x20000\n"},
	{"gfx/c.s", "\t.incbin \"baserom.gba\", 0xFFFF00, 0x10000\n"},
	{".s", "\t.incbin \"baserom.gba\", 0x454F46, 1\n"},
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static bool prepared = false;
	if (!prepared) {
		for (const auto& source : SOURCES)
			setMemoryFile(source[0], reinterpret_cast<const uint8_t*>(source[1]), strlen(source[1]));
		prepared = true;
	}
	setMemoryFile("ld_script.txt", data, size);

	ScanState scan;
	if (!reserveHunks(scan))
		abort();
	scan.includeDirs = {"data"};
	// Must precede fopen, which reads the files in memory only while a scan is active.
	beginScan();
	FILE* script = fopen("ld_script.txt", "r");
	if (!script)
		abort();
	bool failed = false;
	try {
		scanLinkerScript(script, scan);
	} catch (const FuzzFailure&) {
		failed = true;
	}
	// Closed before endScan, which would otherwise close the stream itself; a failed scan gets
	// here too.
	fclose(script);
	endScan();
	return finishScan(scan, failed);
}
