// The --gas reading on arbitrary sources. The input is split at its first
// byte 0x01: before it is t.s, the source read; after it inc.s, which t.s
// may include (as may inc.s itself), also found as "sub.s" through the
// include directory "inc". The base ROM is baserom.gba; other.bin is a file
// that is not it. An input that ends in "!" is read with fatal warnings.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "romquarry/gas/gas.h"

// The size of the base ROM: big enough for the seeds' spans.
static const size_t ROM_SIZE = 0x2000;
// Statements an input may run to: a repeat's count is easily mutated into
// billions of passes, which the reading would follow for hours, and a
// symbol set at each pass is kept for the rest of the run, which under the
// sanitizers takes a kilobyte or more a pass.
static const uint64_t STATEMENTS_MAX = 200000;
// Symbols set to expressions an input may work out: an .eqv is worked out
// anew at each use, and a chain of them may be used at each pass of a
// repeat.
static const uint64_t SYMBOL_EVALUATIONS_MAX = 1000000;

// Aborts unless every span lies in the base ROM and names a file read.
static void checkSpans(const GasResult& result, const BaseRom& rom, const SourceList& opened)
{
	for (const GasSpan& span : result.spans) {
		if (span.offset > rom.size || span.size > rom.size - span.offset)
			abort();
		if (span.file >= opened.paths.size() || span.source >= opened.paths.size() || span.line < 1)
			abort();
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static bool prepared = false;
	if (!prepared) {
		static const std::vector<uint8_t> rom(ROM_SIZE, 0x5a);
		setMemoryFile("baserom.gba", rom.data(), rom.size());
		setMemoryFile("other.bin", rom.data(), 16);
		prepared = true;
	}
	const uint8_t* split = static_cast<const uint8_t*>(memchr(data, 1, size));
	size_t first = split ? size_t(split - data) : size;
	setMemoryFile("t.s", data, first);
	setMemoryFile("inc.s", split ? split + 1 : data, split ? size - first - 1 : 0);
	setMemoryFile("inc/sub.s", split ? split + 1 : data, split ? size - first - 1 : 0);

	static const std::vector<std::string> includeDirs = {"inc"};
	static const std::vector<std::string> defsyms = {"ONE=1", "BASE=0x100", "BASE=0x200"};
	BaseRom rom;
	GasSettings settings{&includeDirs, &defsyms, &rom, (size >= 1 && data[size - 1] == '!'), STATEMENTS_MAX,
	                     SYMBOL_EVALUATIONS_MAX};
	SourceList opened;
	GasResult result;
	beginScan();
	// Closed by endScan, with every stream opened in memory.
	if (!openBaseRom(rom, "baserom.gba"))
		abort();
	bool failed = false;
	try {
		gasAssemble(settings, "t.s", opened, result);
	} catch (const FuzzFailure&) {
		failed = true;
	}
	endScan();
	if (!failed)
		checkSpans(result, rom, opened);
	return 0;
}
