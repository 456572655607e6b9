/*
 * Takes a directive's span through the format's limits, the optional record of spans and the check
 * against the ROM's end, then into the hunk list. A refused span returns before the scan is
 * changed, and addSpanOrFail turns that result into a message with the path and line.
 */
#include "romquarry/scan/span.h"

#include "ips/ips.h"
#include "romquarry/messages/messages.h"

// Cuts the span into pieces that each fit one record and appends them.
static void appendPieces(HunkList& list, uint64_t start, uint64_t size)
{
	uint64_t s = start;
	uint64_t rest = size;
	while (rest > 0) {
		// The loop needs a piece between 1 and `rest`: zero would never end it, and more would
		// wrap the unsigned `rest`.
		uint64_t piece = ipsFirstRecord(*list.format, s, rest);
		if (!appendHunk(list, Hunk{uint32_t(s), piece}))
			failHunksGrowth(list.count);
		rest -= piece;
		s += piece;
	}
}

SpanFault addSpan(ScanState& scan, uint64_t offset, uint64_t size, uint32_t file, int32_t line, uint32_t source,
                  const FollowingOperators* operators)
{
	IpsSpan placed;
	IpsSpanCheck check = ipsPlaceSpan(*scan.hunks.format, offset, size, placed);
	if (check == IPS_SPAN_OFFSET_BEYOND)
		return SPAN_OFFSET_TOO_LARGE;
	if (check == IPS_SPAN_END_BEYOND)
		return SPAN_END_TOO_LARGE;
	// Kept as the directive wrote it, while the hunks below come from `placed`, whose start may
	// differ.
	if (scan.keepSpans)
		scan.spans.push_back(ScanSpan{offset, size, file, line, source});
	checkSpanEnd(scan.pastEnd, scan.rom, scan.opened, file, line, offset, size, operators);
	appendPieces(scan.hunks, placed.start, placed.size);
	return SPAN_ADDED;
}

void addSpanOrFail(ScanState& scan, uint64_t offset, uint64_t size, uint32_t file, int32_t line, uint32_t source,
                   const char* path, const FollowingOperators* operators)
{
	SpanFault fault = addSpan(scan, offset, size, file, line, source, operators);
	if (fault == SPAN_OFFSET_TOO_LARGE)
		failOffsetLimit(path, line, offset, size, *scan.hunks.format, operators);
	if (fault == SPAN_END_TOO_LARGE)
		failSizeLimit(path, line, offset, size, *scan.hunks.format,
		              scan.rom.sizeKnown ? scan.rom.size : 0, operators);
}
