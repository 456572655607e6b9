// The command line of romquarry: a table of the options it knows, read in
// order. An argument that names none of them is ignored.
#ifndef ROMQUARRY_OPTIONS_H
#define ROMQUARRY_OPTIONS_H

#include <cstdio>
#include <string>
#include <vector>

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
};

Options parseOptions(int argc, char** argv);

// The help text: what the program is for, then a line for each option.
void printHelp(FILE* stream);

#endif
