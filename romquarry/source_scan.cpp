#include "romquarry/source_scan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/fail.h"
#include "common/open_input.h"
#include "romquarry/messages.h"
#include "romquarry/number.h"
#include "romquarry/spans.h"

static constexpr char INCLUDE_KEYWORD[] = ".include";
static constexpr char INCBIN_KEYWORD[] = ".incbin";
static const char BASEROM_ARGUMENT[] = "\"baserom.gba\",";

// Where the line being read stands: the file as opened, its place in the
// list of opened files, and the line's number.
struct LinePlace {
	const char* path;
	uint32_t file;
	int32_t line;
};

// Reads the next non-zero number of a directive from `p` on, as strtoull
// with base 0 reads it, and leaves `p` one character past it.
static uint64_t scanNumber(const char*& p, const LinePlace& at)
{
	for (;;) {
		if (*p == '\0')
			fail(MSG_MALFORMED_INCBIN, at.path, at.line);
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

static void scanIncbin(ScanState& scan, const char* keyword, const LinePlace& at)
{
	// The character right behind the keyword is passed over unexamined.
	const char* after = keyword + sizeof INCBIN_KEYWORD - 1;
	if (*after == '\0')
		return;
	const char* argument = strstr(after + 1, BASEROM_ARGUMENT);
	if (!argument)
		return;
	const char* p = argument + sizeof BASEROM_ARGUMENT - 1;
	uint64_t offset = scanNumber(p, at);
	uint64_t size = scanNumber(p, at);

	SpanFault fault = addSpan(scan, offset, size, at.file, at.line);
	if (fault == SPAN_OFFSET_TOO_LARGE)
		fail(MSG_OFFSET_LIMIT, at.path, at.line);
	if (fault == SPAN_END_TOO_LARGE)
		fail(MSG_SIZE_LIMIT, at.path, at.line);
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

static void scanOpenFile(ScanState& scan, FILE* file, const char* path, int depth)
{
	LinePlace at{path, noteSource(scan.opened, path), 0};
	std::string includePath, openedPath;
	while (readLine(scan.lines, file) >= 0) {
		at.line++;
		const char *include, *incbin;
		findKeywords(scan.lines.text, include, incbin);
		if (!include) {
			if (incbin)
				scanIncbin(scan, incbin, at);
			continue;
		}
		const char* open = strchr(include, '"');
		const char* close = open ? strchr(open + 1, '"') : nullptr;
		if (!close)
			fail(MSG_MALFORMED_INCLUDE, path, at.line);
		if (depth >= INCLUDE_MAX_OPEN)
			fail(MSG_NESTED_TOO_DEEPLY, path, at.line);
		// The line is gone once the included file is read: copy the path out.
		includePath.assign(open + 1, close);
		FILE* included = openInclude(scan.includeDirs, includePath, openedPath);
		if (!included)
			failOpenSource(includePath.c_str());
		scanOpenFile(scan, included, openedPath.c_str(), depth + 1);
	}
	if (!feof(file))
		failLineRead();
	fclose(file);
}

void getIncbinsFromFile(ScanState& scan, const char* path)
{
	FILE* file = openInput(path, "r");
	if (!file)
		failOpenSource(path);
	scan.source = noteSource(scan.opened, path);
	scanOpenFile(scan, file, path, 1);
}
