// .include and .incbin: the files that an assembly reads, and the spans of
// the base ROM that it takes.
#include <cerrno>
#include <sys/stat.h>

#include "romquarry/gas/assembly.h"
#include "romquarry/scan/include_path.h"

// The assembler opens a file by its name up to the first NUL that an escape
// put in, so that is the file's name.
static void cutAtNul(std::string& file)
{
	size_t nul = file.find('\0');
	if (nul != std::string::npos)
		file.resize(nul);
}

bool namesBaseRom(Assembly& a, const std::string& file)
{
	if (!a.lastRomName.empty() && file == a.lastRomName)
		return a.lastRomAnswer;
	auto known = a.result.romNames.find(file);
	if (known != a.result.romNames.end()) {
		a.lastRomName = file;
		a.lastRomAnswer = known->second;
		return known->second;
	}
	std::string found;
	struct stat st;
	const FileIdentity& baserom = a.settings.rom->file;
	bool rom = findInput(a, file, found, st) && baserom.known && uint64_t(st.st_dev) == baserom.device &&
	           uint64_t(st.st_ino) == baserom.inode;
	// Another name of the base ROM is an input of the run too.
	if (rom)
		noteSource(a.opened, found, baserom);
	a.result.romNames.emplace(file, rom);
	a.lastRomName = file;
	a.lastRomAnswer = rom;
	return rom;
}

// How many base-ROM .incbin statements a run may execute: far beyond any
// project, and a bound on the memory that a repeat with a huge count can
// take.
static const size_t SPANS_MAX = size_t(1) << 24;

// One operand of .incbin up to the next comma; `empty` tells whether it was
// left out (and counts as 0).
static uint64_t operand(Assembly& a, std::string_view& rest, bool& empty)
{
	rest = trimBlanks(rest);
	empty = rest.empty() || rest[0] == ',';
	if (empty)
		return 0;
	Value value = evaluate(a, rest);
	rest = trimBlanks(rest);
	return requireConstant(a, value);
}

void includeBinary(Assembly& a, std::string_view rest)
{
	std::string file;
	if (!readString(rest, file))
		gasFail(a, GAS_INCBIN_NEEDS_NAME);
	cutAtNul(file);
	if (!namesBaseRom(a, file))
		return;
	// Without preprocessing, a tab stays a tab, and the assembler's
	// expressions take only spaces for blanks.
	if (!preprocessing(a) && rest.find('\t') != std::string_view::npos)
		gasFail(a, GAS_TAB_UNPROCESSED);
	uint64_t skip = 0, count = 0;
	bool countGiven = false, empty = true;
	if (!rest.empty()) {
		if (rest[0] != ',')
			gasFail(a, GAS_JUNK_AT_END, rest[0]);
		rest.remove_prefix(1);
		skip = operand(a, rest, empty);
		if (!rest.empty() && rest[0] == ',') {
			rest.remove_prefix(1);
			countGiven = true;
			count = operand(a, rest, empty);
		}
		if (!rest.empty())
			gasFail(a, GAS_JUNK_AT_END, rest[0]);
	}
	if (countGiven && count == 0)
		gasWarn(a, GAS_INCBIN_COUNT_ZERO, file.c_str());
	if (count == 0)
		count = a.settings.rom->size - skip;
	uint64_t romSize = a.settings.rom->size;
	if (int64_t(skip) < 0 || skip > romSize || int64_t(count) < 0 || count > romSize - skip)
		gasFailPastEnd(a, skip, count, int64_t(skip) >= 0 && int64_t(count) >= 0);
	if (a.result.spans.size() >= SPANS_MAX)
		gasFail(a, GAS_TOO_MANY_INCBINS, SPANS_MAX);
	a.result.spans.push_back(GasSpan{skip, count, a.place.file, a.place.line, a.source});
}

void includeSource(Assembly& a, std::string_view rest)
{
	std::string file, found;
	int error;
	if (!readString(rest, file))
		gasFail(a, GAS_INCLUDE_NEEDS_NAME);
	cutAtNul(file);
	struct stat st;
	FILE* stream = openIncluded(*a.settings.includeDirs, file, INCLUDE_ASSEMBLER, found, error, &st);
	if (!stream)
		gasFailOpenInclude(a, file, found, error);
	if (!pushFile(a, found, stream, false, nullptr, &st))
		gasFailOpenInclude(a, file, found, errno);
}
