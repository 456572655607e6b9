#include "romquarry/plain/source_scan.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/open_input.h"
#include "romquarry/messages/messages.h"
#include "romquarry/scan/include_path.h"
#include "romquarry/scan/number.h"
#include "romquarry/scan/span.h"

static constexpr char INCLUDE_KEYWORD[] = ".include";
static constexpr char INCBIN_KEYWORD[] = ".incbin";

// Where the line being read stands: the file as opened (and what included
// it) with the line's number, and the places in the list of opened files
// of the file and of the top-level source it was read under.
struct LinePlace {
	IncludeFrame frame;
	uint32_t file;
	uint32_t source;
};

// The characters that, behind a number, make it part of an expression.
static constexpr char OPERATORS[] = "+-*/%&|^<>!~()";

// The operator that follows the number ending at `end`, past blanks, or
// '\0' where none does (a comment's "//" or "/*" is none).
static char followingOperator(const char* end)
{
	while (isBlank(*end))
		end++;
	if (*end == '\0' || !strchr(OPERATORS, *end))
		return '\0';
	if (end[0] == '/' && (end[1] == '/' || end[1] == '*'))
		return '\0';
	return *end;
}

// The next non-zero number of a directive (see nextNonZeroNumber); false at
// the end of the text. `zero` is set when a 0 was passed over, `follows` to
// the operator behind the number.
static bool scanNumber(const char*& p, uint64_t& value, bool& zero, char& follows)
{
	const char* end;
	if (!nextNonZeroNumber(p, value, zero, &end))
		return false;
	follows = followingOperator(end);
	return true;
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
	const char* argument = strstr(after + 1, scan.romArgument.c_str());
	if (!argument)
		return;
	const char* p = argument + scan.romArgument.size();
	const char* path = at.frame.path;
	int32_t line = at.frame.line;
	uint64_t offset, size;
	bool zero = false;
	FollowingOperators operators{'\0', '\0'};
	if (!scanNumber(p, offset, zero, operators.offset))
		failMalformedIncbin(path, line, nullptr, zero, scan.rom.path);
	if (!scanNumber(p, size, zero, operators.size))
		failMalformedIncbin(path, line, &offset, zero, scan.rom.path, &operators);

	addSpanOrFail(scan, offset, size, at.file, line, at.source, path, &operators);
}

// `including` is the line that included the file, or for a top-level
// source the linker script's line that named it; `source` is that source,
// in the list of opened files.
static void scanOpenFile(ScanState& scan, FILE* file, const char* path, const IncludeFrame* including, int depth,
                         uint32_t source)
{
	LinePlace at{{path, 0, including}, noteOpenedSource(scan.opened, path, file), source};
	int32_t& line = at.frame.line;
	std::string includePath, openedPath;
	while (readLine(scan.lines, file) >= 0) {
		line++;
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
			failMalformedInclude(path, line, !open);
		if (depth >= INCLUDE_MAX_OPEN)
			failNestedTooDeeply(path, line, INCLUDE_MAX_OPEN);
		// The line is gone once the included file is read: copy the path out.
		includePath.assign(open + 1, close);
		int error;
		FILE* included = openIncluded(scan.includeDirs, includePath, INCLUDE_PLAIN, openedPath, error);
		if (!included)
			failOpenInclude(includePath, openedPath, error, &at.frame, scan.includeDirs);
		scanOpenFile(scan, included, openedPath.c_str(), &at.frame, depth + 1, source);
	}
	if (!feof(file))
		failLineRead(path, line, errno);
	fclose(file);
}

void getIncbinsFromFile(ScanState& scan, const char* path, const IncludeFrame* namedIn)
{
	FILE* file = openInput(path, "r");
	if (!file)
		failOpenSource(path, errno, namedIn);
	scanOpenFile(scan, file, path, namedIn, 1, noteOpenedSource(scan.opened, path, file));
}
