// What one reading of assembly sources is given and what it gives back:
// its settings, and the files it opened and base-ROM spans it took.
#ifndef ROMQUARRY_GAS_READING_H
#define ROMQUARRY_GAS_READING_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One executed .incbin of the base ROM.
struct GasSpan {
	uint64_t offset;
	uint64_t size; // 0 where the statement takes nothing (SKIP at the end of the file)
	uint32_t file; // index into GasResult::files of the file that holds the statement
	int32_t line;  // its line in that file
	uint32_t source; // index into GasResult::files of the top-level source read
};

struct GasSettings {
	// Where .include and .incbin files are looked for after the working directory.
	const std::vector<std::string>* includeDirs;
	// "SYM=VALUE" as given on the command line, in order.
	const std::vector<std::string>* defsyms;
	// The base ROM: an .incbin takes its bytes when the file it finds is this file.
	const char* romPath;
	// Whether a warning about a base-ROM statement ends the run.
	bool fatalWarnings;
	// The most statements the run may read, or 0 for no limit: a bound on
	// the work for a caller that reads sources it cannot trust to end soon.
	uint64_t statementsMax = 0;
};

struct GasResult {
	// Every source and include opened, as opened, each once, in the order first opened.
	std::vector<std::string> files;
	// One per executed base-ROM .incbin, in assembly order.
	std::vector<GasSpan> spans;
	// Where each name of `files` stands in it, kept up by gasAssemble.
	std::unordered_map<std::string, uint32_t> fileIndex;
	// The base ROM as gasAssemble found it: its path, identity and size; and
	// whether each file name that an .incbin gave is it, as looked up below
	// romNamesDirs.
	std::string romPath;
	uint64_t romDevice = 0;
	uint64_t romInode = 0;
	uint64_t romSize = 0;
	std::unordered_map<std::string, bool> romNames;
	std::vector<std::string> romNamesDirs;
};

#endif
