// Linker scripts by other names: what a project root that has no
// ld_script.txt may hold instead.
#ifndef ROMQUARRY_PLAIN_SCRIPT_NAMES_H
#define ROMQUARRY_PLAIN_SCRIPT_NAMES_H

#include <string>
#include <vector>

// Whether a file named `name` looks like a linker script: *.ld, *.lds,
// ldscript* or linker*.
bool looksLikeLinkerScript(const std::string& name);

// The regular files of the working directory whose names look like a linker
// script, in byte order; none where the directory cannot be read.
std::vector<std::string> linkerScriptsInRoot();

#endif
