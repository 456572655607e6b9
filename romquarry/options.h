// The command line of romquarry.
#ifndef ROMQUARRY_OPTIONS_H
#define ROMQUARRY_OPTIONS_H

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

// Any other argument is ignored.
Options parseOptions(int argc, char** argv);

#endif
