/*
 * Walks a linker script line by line and hands the source behind each matching object to one of
 * two scanners, chosen by scan.gas. The line buffer belongs to the scan and is overwritten by it,
 * so a path is copied out before the scanner is called. The script's line number goes along as the
 * including frame.
 */
#include "romquarry/plain/linker_script.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "romquarry/gas/read_source.h"
#include "romquarry/messages/messages.h"
#include "romquarry/scan/chars.h"

// Tested in this order: the first pattern found wins, wherever it stands.
static const char* const SECTION_PATTERNS[] = {
	".o(.rodata);",
	".o(script_data);",
	".o(gfx_data);",
};
static const char ARCHIVE_MARK[] = ".a:";
static const char SOURCE_DIR[] = "src/";

static char* findSection(char* line)
{
	for (const char* pattern : SECTION_PATTERNS) {
		char* match = strstr(line, pattern);
		if (match)
			return match;
	}
	return nullptr;
}

std::string placedSections()
{
	static const size_t COUNT = sizeof SECTION_PATTERNS / sizeof SECTION_PATTERNS[0];
	std::string names;
	for (size_t i = 0; i < COUNT; i++) {
		// ".o(NAME);" names NAME.
		std::string pattern = SECTION_PATTERNS[i];
		// Drops the three characters of ".o(" and the two of ");": ".o(.rodata);" has 12, so 7 are
		// kept from index 3, giving ".rodata".
		names += (i == 0 ? "" : i + 1 == COUNT ? " or " : ", ") + pattern.substr(3, pattern.size() - 5);
	}
	return names;
}

void scanLinkerScript(FILE* script, ScanState& scan, const char* scriptPath)
{
	LineBuffer& buffer = scan.lines;
	std::string sourcePath;
	IncludeFrame scriptLine{scriptPath, 0, nullptr, true};
	for (;;) {
		if (readLine(buffer, script) < 0) {
			if (feof(script))
				return;
			failLineRead(scriptPath, scriptLine.line, errno);
		}
		scriptLine.line++;
		char* line = buffer.text;
		char* match = findSection(line);
		if (!match)
			continue;
		char* object = line;
		while (isCSpace(*object))
			object++;
		// The mark counts anywhere in the line, but SOURCE_DIR below only at the start of the
		// path.
		if (strstr(object, ARCHIVE_MARK))
			continue;
		if (strncmp(object, SOURCE_DIR, sizeof SOURCE_DIR - 1) == 0)
			continue;

		// "path.o(...)" becomes "path.s": the source is copied out because
		// the scan reads its own lines into the same buffer.
		match[1] = 's';
		match[2] = '\0';
		sourcePath.assign(object, match + 2);
		if (scan.gas)
			readGasSource(scan, sourcePath.c_str(), &scriptLine);
		else
			getIncbinsFromFile(scan, sourcePath.c_str(), &scriptLine);
	}
}
