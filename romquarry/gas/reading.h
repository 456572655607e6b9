// What one reading of assembly sources is given and what it gives back:
// its settings, and the base-ROM spans it took (the files it opens go into
// the run's list of opened files).
#ifndef ROMQUARRY_GAS_READING_H
#define ROMQUARRY_GAS_READING_H

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include "romquarry/scan/base_rom.h"

// A source read through a function instead of from a file: `read` puts at
// most `size` bytes of it into `buffer` and returns how many, 0 at its end,
// or -1 with errno set where it fails.
struct SourceReader {
	ssize_t (*read)(void* context, char* buffer, size_t size);
	void* context;
};

// One executed .incbin of the base ROM.
struct GasSpan {
	uint64_t offset;
	uint64_t size; // 0 where the statement takes nothing (SKIP at the end of the file)
	uint32_t file; // index into the run's SourceList of the file that holds the statement
	int32_t line;  // its line in that file
	uint32_t source; // index into the run's SourceList of the top-level source read
};

struct GasSettings {
	// Where .include and .incbin files are looked for after the working directory.
	const std::vector<std::string>* includeDirs;
	// "SYM=VALUE" as given on the command line, in order.
	const std::vector<std::string>* defsyms;
	// The base ROM, open and measured: an .incbin takes its bytes when the
	// file it finds is this file.
	const BaseRom* rom;
	// Whether a warning about a base-ROM statement ends the run.
	bool fatalWarnings;
	// The most statements the run may read, or 0 for no limit: a bound on
	// the work for a caller that reads sources it cannot trust to end soon.
	uint64_t statementsMax = 0;
	// The most symbols set to expressions that the run may work out, or 0
	// for no limit: the same for a chain of such symbols that each use of
	// the last one works out again.
	uint64_t symbolEvaluationsMax = 0;
};

struct GasResult {
	// One per executed base-ROM .incbin, in assembly order.
	std::vector<GasSpan> spans;
	// Whether each file name that an .incbin gave is the base ROM `romNamesOf`,
	// as looked up below romNamesDirs.
	std::unordered_map<std::string, bool> romNames;
	FileIdentity romNamesOf = {false, 0, 0};
	std::vector<std::string> romNamesDirs;
};

#endif
