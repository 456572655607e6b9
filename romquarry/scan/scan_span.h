// One base-ROM directive as it was read: the span it names and where it
// stands. `file` and `source` index the run's list of opened files: the
// file that holds the directive, and the top-level source it was read
// under.
#ifndef ROMQUARRY_SCAN_SCAN_SPAN_H
#define ROMQUARRY_SCAN_SCAN_SPAN_H

#include <cstdint>

struct ScanSpan {
	uint64_t offset;
	uint64_t size;
	uint32_t file;
	int32_t line;
	uint32_t source;
};

#endif
