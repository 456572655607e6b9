#include "romquarry/source_scan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/fail.h"
#include "common/open_input.h"
#include "ips/ips.h"
#include "romquarry/line_reader.h"

static const char INCLUDE_KEYWORD[] = ".include";
static const char INCBIN_KEYWORD[] = ".incbin";
static const char BASEROM_ARGUMENT[] = "\"baserom.gba\",";

struct HunkListRef {
	Hunk*& hunks;
	uint64_t& count;
	uint64_t& capacity;
};

static void appendHunk(HunkListRef& list, uint64_t offset, uint64_t size)
{
	if (list.count >= list.capacity) {
		uint64_t grown = list.capacity * 2;
		Hunk* moved = nullptr;
		if (list.capacity <= SIZE_MAX / 2 / sizeof(Hunk))
			moved = static_cast<Hunk*>(realloc(list.hunks, size_t(grown) * sizeof(Hunk)));
		if (!moved)
			fail("unable to reallocate hunks buffer\n");
		list.hunks = moved;
		list.capacity = grown;
	}
	list.hunks[list.count++] = Hunk{uint32_t(offset), size};
}

// Cuts the span into pieces of at most IPS_MAX_RECORD bytes. No piece may
// start at IPS_EOF_OFFSET or above IPS_MAX_OFFSET: a cut that would put the
// next piece there is made earlier, at IPS_EOF_SUBSTITUTE or IPS_MAX_OFFSET.
static void appendPieces(HunkListRef& list, uint64_t start, uint64_t size)
{
	uint64_t s = start;
	uint64_t rest = size;
	for (;;) {
		uint64_t piece = rest < IPS_MAX_RECORD ? rest : IPS_MAX_RECORD;
		uint64_t end = s + piece;
		if (piece < rest && end == IPS_EOF_OFFSET)
			piece = IPS_EOF_SUBSTITUTE - s;
		else if (piece < rest && end > IPS_MAX_OFFSET)
			piece = IPS_MAX_OFFSET - s;
		appendHunk(list, s, piece);
		rest -= piece;
		if (rest == 0)
			return;
		s += piece;
	}
}

// Reads the next non-zero number of a directive from `p` on, as strtoul
// with base 0 reads it, and leaves `p` one character past it.
static uint64_t scanNumber(const char*& p, const char* path, int32_t line)
{
	for (;;) {
		if (*p == '\0')
			fail("%s:%d: malformed incbin\n", path, line);
		char* end;
		unsigned long long value = strtoull(p, &end, 0);
		p = *end == '\0' ? end : end + 1;
		if (value != 0)
			return value;
	}
}

static void scanIncbin(HunkListRef& list, const char* line, const char* path, int32_t lineNumber)
{
	const char* keyword = strstr(line, INCBIN_KEYWORD);
	if (!keyword)
		return;
	// The character right behind the keyword is passed over unexamined.
	const char* after = keyword + sizeof INCBIN_KEYWORD - 1;
	if (*after == '\0')
		return;
	const char* argument = strstr(after + 1, BASEROM_ARGUMENT);
	if (!argument)
		return;
	const char* p = argument + sizeof BASEROM_ARGUMENT - 1;
	uint64_t offset = scanNumber(p, path, lineNumber);
	uint64_t size = scanNumber(p, path, lineNumber);

	if (offset > IPS_MAX_OFFSET)
		fail("%s:%d: offset exceeds encodable limit\n", path, lineNumber);
	uint64_t extra = 0;
	if (offset == IPS_EOF_OFFSET) {
		offset = IPS_EOF_SUBSTITUTE;
		extra = 1;
	}
	// offset + size + extra > IPS_MAX_END, without wrapping.
	if (size > IPS_MAX_END - offset - extra)
		fail("%s:%d: size exceeds encodable limit\n", path, lineNumber);
	appendPieces(list, offset, size + extra);
}

void getIncbinsFromFile(Hunk*& hunks, uint64_t& count, uint64_t& capacity, const char* path,
                        char*& text, uint64_t& textCapacity, int depth)
{
	FILE* file = openInput(path, "r");
	if (!file)
		fail("unable to open file \"%s\" for reading\n", path);

	// This level appends to its own copy and hands it back when done.
	Hunk* ownHunks = hunks;
	uint64_t ownCount = count;
	uint64_t ownCapacity = capacity;
	HunkListRef own{ownHunks, ownCount, ownCapacity};
	int32_t lineNumber = 0;
	std::string includePath;

	while (readLine(text, textCapacity, file) >= 0) {
		lineNumber++;
		const char* include = strstr(text, INCLUDE_KEYWORD);
		if (!include) {
			scanIncbin(own, text, path, lineNumber);
			continue;
		}
		const char* open = strchr(include, '"');
		const char* close = open ? strchr(open + 1, '"') : nullptr;
		if (!close)
			fail("%s:%d: malformed include\n", path, lineNumber);
		if (depth >= INCLUDE_MAX_OPEN)
			fail("%s:%d: include nested too deeply\n", path, lineNumber);
		includePath.assign(open + 1, close);
		getIncbinsFromFile(ownHunks, ownCount, ownCapacity, includePath.c_str(), text,
		                   textCapacity, depth + 1);
	}
	if (!feof(file))
		fail("getline\n");
	fclose(file);
	hunks = ownHunks;
	count = ownCount;
	capacity = ownCapacity;
}
