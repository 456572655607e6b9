// Which directive a failed read of the base ROM comes from. The scan notes,
// of the directives whose span reaches past the end of the base ROM, the one
// that starts lowest: its hunk is the first that the patch writer cannot
// read, since it writes the hunks in ascending order.
#ifndef ROMQUARRY_SCAN_PAST_END_H
#define ROMQUARRY_SCAN_PAST_END_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "romquarry/messages/messages.h"
#include "romquarry/scan/base_rom.h"
#include "romquarry/scan/sources.h"

struct SpanPastEnd {
	uint64_t count = 0; // directives that reach past the end
	// The lowest of them, as written.
	std::string file;
	int32_t line = 0;
	uint64_t offset = 0;
	uint64_t size = 0;
	FollowingOperators operators{'\0', '\0'}; // behind its numbers, in the plain reading
};

void notePastEnd(SpanPastEnd& past, const SourceList& opened, uint32_t file, int32_t line, uint64_t offset,
                 uint64_t size, const FollowingOperators* operators);

// Notes the directive at line `line` of opened file `file` when its span of
// `size` bytes at `offset` (which has passed the format's limits) ends past
// the base ROM `rom`, where its size is known; `operators` (or null) are
// those behind its numbers.
inline void checkSpanEnd(SpanPastEnd& past, const BaseRom& rom, const SourceList& opened, uint32_t file,
                         int32_t line, uint64_t offset, uint64_t size, const FollowingOperators* operators)
{
	if (rom.sizeKnown && offset + size > rom.size)
		notePastEnd(past, opened, file, line, offset, size, operators);
}

// The span of `size` bytes at `offset` ends past the base ROM `romName` of
// `romSize` bytes: what it reaches and what the base ROM has, with the
// directive's FILE:LINE in front where `file` is not null.
void contextSpanPastEnd(const char* file, int32_t line, uint64_t offset, uint64_t size, const char* romName,
                        uint64_t romSize);

// The context lines behind the read failure: the directive, the base ROM's
// size, and how many directives reach past it; or, when none does, that the
// base ROM `rom` shrank while it was read.
void contextPastEnd(const SpanPastEnd& past, const BaseRom& rom);

#endif
