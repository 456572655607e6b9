#include "romquarry/source_scan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/fail.h"
#include "common/open_input.h"
#include "ips/ips.h"
#include "romquarry/number.h"

static constexpr char INCLUDE_KEYWORD[] = ".include";
static constexpr char INCBIN_KEYWORD[] = ".incbin";
static const char BASEROM_ARGUMENT[] = "\"baserom.gba\",";

// Cuts the span into pieces that each fit one record and appends them.
static void appendPieces(HunkList& list, uint64_t start, uint64_t size)
{
	uint64_t s = start;
	uint64_t rest = size;
	while (rest > 0) {
		uint64_t piece = ipsFirstRecord(s, rest);
		if (!appendHunk(list, Hunk{uint32_t(s), piece}))
			fail("unable to reallocate hunks buffer\n");
		rest -= piece;
		s += piece;
	}
}

// Reads the next non-zero number of a directive from `p` on, as strtoull
// with base 0 reads it, and leaves `p` one character past it.
static uint64_t scanNumber(const char*& p, const char* path, int32_t line)
{
	for (;;) {
		if (*p == '\0')
			fail("%s:%d: malformed incbin\n", path, line);
		char* end;
		unsigned long long value = readNumber(p, &end);
		p = *end == '\0' ? end : end + 1;
		if (value != 0)
			return value;
	}
}

// The first INCLUDE_KEYWORD of the line into `include` and, where there is
// none, the first INCBIN_KEYWORD into `incbin` (null where there is none):
// found in one pass, from one '.' to the next.
static void findKeywords(const char* line, const char*& include, const char*& incbin)
{
	static_assert(INCLUDE_KEYWORD[0] == '.' && INCBIN_KEYWORD[0] == '.', "keywords start with a dot");
	include = incbin = nullptr;
	for (const char* p = strchr(line, '.'); p; p = strchr(p + 1, '.')) {
		if (strncmp(p, INCLUDE_KEYWORD, sizeof INCLUDE_KEYWORD - 1) == 0) {
			include = p;
			incbin = nullptr;
			return;
		}
		if (!incbin && strncmp(p, INCBIN_KEYWORD, sizeof INCBIN_KEYWORD - 1) == 0)
			incbin = p;
	}
}

static void scanIncbin(HunkList& list, const char* keyword, const char* path, int32_t lineNumber)
{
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

// Opens an included file as the assembler finds it: as written, relative to
// the working directory, then below each include directory in turn. An
// absolute path is only tried as written. `opened` is the path that worked.
static FILE* openInclude(const std::vector<std::string>& dirs, const std::string& path, std::string& opened)
{
	opened = path;
	FILE* file = openInput(path.c_str(), "r");
	if (file || path.empty() || path[0] == '/')
		return file;
	for (const std::string& dir : dirs) {
		if (dir.empty())
			continue;
		opened = dir.back() == '/' ? dir + path : dir + "/" + path;
		file = openInput(opened.c_str(), "r");
		if (file)
			return file;
	}
	return nullptr;
}

static void scanOpenFile(SourceScan& scan, FILE* file, const char* path, int depth)
{
	noteSource(scan.opened, path);
	int32_t lineNumber = 0;
	std::string includePath, openedPath;
	while (readLine(scan.lines, file) >= 0) {
		lineNumber++;
		const char *include, *incbin;
		findKeywords(scan.lines.text, include, incbin);
		if (!include) {
			if (incbin)
				scanIncbin(scan.hunks, incbin, path, lineNumber);
			continue;
		}
		const char* open = strchr(include, '"');
		const char* close = open ? strchr(open + 1, '"') : nullptr;
		if (!close)
			fail("%s:%d: malformed include\n", path, lineNumber);
		if (depth >= INCLUDE_MAX_OPEN)
			fail("%s:%d: include nested too deeply\n", path, lineNumber);
		// The line is gone once the included file is read: copy the path out.
		includePath.assign(open + 1, close);
		FILE* included = openInclude(scan.includeDirs, includePath, openedPath);
		if (!included)
			fail("unable to open file \"%s\" for reading\n", includePath.c_str());
		scanOpenFile(scan, included, openedPath.c_str(), depth + 1);
	}
	if (!feof(file))
		fail("getline\n");
	fclose(file);
}

void getIncbinsFromFile(SourceScan& scan, const char* path, int depth)
{
	FILE* file = openInput(path, "r");
	if (!file)
		fail("unable to open file \"%s\" for reading\n", path);
	scanOpenFile(scan, file, path, depth);
}
