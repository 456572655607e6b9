/*
 * Records one directive and a count during the scan, copying what a message needs, so that a later
 * read failure can be explained without the source list.
 */
#include "romquarry/scan/past_end.h"

#include <sys/stat.h>

#include "common/fail.h"
#include "romquarry/messages/formatted.h"

void notePastEnd(SpanPastEnd& past, const SourceList& opened, uint32_t file, int32_t line, uint64_t offset,
                 uint64_t size, const FollowingOperators* operators)
{
	// Each call counts, but after the first only a strictly lower offset replaces the directive
	// held: 0x300, 0x100, 0x100 keeps the second and a count of 3.
	if (past.count++ > 0 && offset >= past.offset)
		return;
	past.file = file < opened.paths.size() ? opened.paths[file] : "";
	past.line = line;
	past.offset = offset;
	past.size = size;
	past.operators = operators ? *operators : FollowingOperators{'\0', '\0'};
}

void contextSpanPastEnd(const char* file, int32_t line, uint64_t offset, uint64_t size, const char* romName,
                        uint64_t romSize)
{
	std::string where = file ? placeOf(file, line) : std::string();
	// The end is the first byte not covered: 0x20 bytes at 0xF0 end at 0x110.
	contextLine("%sthe span of 0x%llX bytes at 0x%llX ends at 0x%llX", where.c_str(), (unsigned long long)size,
	            (unsigned long long)offset, (unsigned long long)(offset + size));
	contextLine("%s has 0x%llX bytes: is it the ROM that the project is built from?", romName,
	            (unsigned long long)romSize);
}

void contextPastEnd(const SpanPastEnd& past, const BaseRom& rom)
{
	if (past.count == 0) {
		struct stat st;
		// A ROM whose size was unknown has rom.size 0, which no size is below, so it is never said
		// to have shrunk.
		if (fstat(fileno(rom.stream), &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) < rom.size)
			contextLine("%s has 0x%llX bytes now, 0x%llX when romquarry began: it shrank while it was read",
			            rom.path, (unsigned long long)st.st_size, (unsigned long long)rom.size);
		return;
	}
	contextSpanPastEnd(past.file.c_str(), past.line, past.offset, past.size, rom.path, rom.size);
	contextFollowingOperators(&past.operators, past.offset, &past.size);
	if (past.count > 1)
		contextLine("%llu directives in all reach past its end", (unsigned long long)past.count);
}
