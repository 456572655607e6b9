// What a base-ROM directive adds to the scan, whichever reading found it:
// its span, tested against what the patch can carry, cut into hunks.
#ifndef ROMQUARRY_SCAN_SPAN_H
#define ROMQUARRY_SCAN_SPAN_H

#include <cstdint>

#include "romquarry/messages/messages.h"
#include "romquarry/scan/scan_state.h"

// Measured against the format of the patch (the hunk list's).
enum SpanFault {
	SPAN_ADDED,
	SPAN_OFFSET_TOO_LARGE, // beyond the largest offset of a record
	SPAN_END_TOO_LARGE,    // offset + size beyond the largest end of a record
};

// Tests the span `size` bytes at `offset` and, where it fits, appends it to
// the hunk list in record-sized pieces (and to the spans, when they are
// kept, as written, with `file`, `line` and `source`, the top-level source
// it was read under; all three index scan.opened), noting it when it reaches
// past the end of the base ROM. A span that starts at the format's
// reserved offset takes in the byte in front. Ends the run when the list
// cannot grow. `operators` (or null) are those behind the directive's
// numbers, for the messages.
SpanFault addSpan(ScanState& scan, uint64_t offset, uint64_t size, uint32_t file, int32_t line, uint32_t source,
                  const FollowingOperators* operators = nullptr);

// addSpan, ending the run with "PATH:LINE: ..." where the span does not fit;
// `operators`, where given, are those that follow the directive's numbers.
void addSpanOrFail(ScanState& scan, uint64_t offset, uint64_t size, uint32_t file, int32_t line, uint32_t source,
                   const char* path, const FollowingOperators* operators = nullptr);

#endif
