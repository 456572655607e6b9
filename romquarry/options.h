// The command line of romquarry: a table of the options it knows, read in
// order. An argument that names none of them is ignored.
#ifndef ROMQUARRY_OPTIONS_H
#define ROMQUARRY_OPTIONS_H

#include <cstdio>
#include <string>
#include <vector>

#include "romquarry/outputs.h"

enum Action {
	ACTION_RUN,
	ACTION_HELP,    // "-h" or "--help" as the first argument
	ACTION_VERSION, // "--version" as the first argument
};

struct Options {
	Action action;
	std::vector<std::string> includeDirs; // -I DIR or -IDIR, in order
	const char* depsPath;                 // --MD FILE, or null
	const char* error;                    // a message for a malformed command line, or null
	// --report, --report-json and --map FILE, or null; "-" becomes
	// STANDARD_OUTPUT_PATH.
	const char* reportPaths[REPORT_KINDS];
	const char* errorContext;             // and the context line behind it
	bool ips32; // --ips32: write an IPS32 patch
};

// What "-" stands for as the file of a report.
static const char STANDARD_OUTPUT_PATH[] = "/dev/stdout";

Options parseOptions(int argc, char** argv);

// Whether one of the files asked for is the process's standard output,
// which then carries that file alone.
bool writesStandardOutput(const Options& options);

// Whether the run is asked for a report or the map.
bool reportsAsked(const Options& options);

// The help text: what the program is for, then a line for each option.
void printHelp(FILE* stream);

#endif
