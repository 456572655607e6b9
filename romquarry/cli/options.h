// The command line of romquarry: a table of the options it knows, read in
// order. Without --gas, an argument that names none of them is ignored;
// with it, other arguments are the sources to read, and an unknown option
// is an error.
#ifndef ROMQUARRY_CLI_OPTIONS_H
#define ROMQUARRY_CLI_OPTIONS_H

#include <cstdio>
#include <string>
#include <vector>

#include "romquarry/output/outputs.h"
#include "romquarry/plain/linker_script.h"
#include "romquarry/scan/base_rom.h"

enum Action {
	ACTION_RUN,
	ACTION_HELP,    // "-h" or "--help" as the first argument
	ACTION_VERSION, // "--version" as the first argument
};

struct Options {
	Action action = ACTION_RUN;
	std::vector<std::string> includeDirs; // -I DIR or -IDIR, in order
	const char* depsPath = nullptr;       // --MD FILE, or null
	const char* error = nullptr;          // a message for a malformed command line, or null
	// --report, --report-json, --map and --badge FILE, or null; "-" becomes
	// STANDARD_OUTPUT_PATH.
	const char* reportPaths[REPORT_KINDS] = {};
	const char* errorContext = nullptr; // and the context line behind it
	bool ips32 = false;                 // --ips32: write an IPS32 patch
	const char* romPath = DEFAULT_ROM_PATH;       // --rom FILE
	const char* scriptPath = SCRIPT_PATH;         // -T FILE
	const char* patchPath = PATCH_PATH;           // -o FILE
	// --gas and the assembler's options that it reads.
	bool gas = false;
	std::vector<std::string> defsyms;    // --defsym SYM=VALUE, in order
	bool fatalWarnings = false;          // --fatal-warnings
	std::vector<const char*> sources;    // with --gas: the other arguments, in order
	const char* preprocess = nullptr;    // with --gas: --preprocess COMMAND, or null
	const char* unknownOption = nullptr; // with --gas: the first option none of the rows names
};

// What "-" stands for as the file of a report.
static const char STANDARD_OUTPUT_PATH[] = "/dev/stdout";

Options parseOptions(int argc, char** argv);

// Whether the run is asked for a report or the map.
bool reportsAsked(const Options& options);

// The help text: what the program is for, then a line for each option.
void printHelp(FILE* stream);

#endif
