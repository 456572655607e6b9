#include "romquarry/options.h"

#include <cstring>

Options parseOptions(int argc, char** argv)
{
	Options options{ACTION_RUN, {}, nullptr, nullptr};
	if (argc > 1 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
		options.action = ACTION_HELP;
		return options;
	}
	if (argc > 1 && strcmp(argv[1], "--version") == 0) {
		options.action = ACTION_VERSION;
		return options;
	}
	for (int i = 1; i < argc; i++) {
		const char* arg = argv[i];
		if (strcmp(arg, "-I") == 0) {
			if (i + 1 == argc) {
				options.error = "missing directory after -I\n";
				return options;
			}
			options.includeDirs.push_back(argv[++i]);
		} else if (strncmp(arg, "-I", 2) == 0) {
			options.includeDirs.push_back(arg + 2);
		} else if (strcmp(arg, "--MD") == 0) {
			if (i + 1 == argc) {
				options.error = "missing file after --MD\n";
				return options;
			}
			options.depsPath = argv[++i];
		}
	}
	return options;
}
