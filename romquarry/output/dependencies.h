// Writing what baserom.ips depends on as a make rule, for a project's
// Makefile to include.
#ifndef ROMQUARRY_OUTPUT_DEPENDENCIES_H
#define ROMQUARRY_OUTPUT_DEPENDENCIES_H

#include <string>

#include "romquarry/output/outputs.h"
#include "romquarry/scan/sources.h"


// Where a file name stands in a rule: make reads a few characters
// differently in the two places.
enum MakeRole {
	MAKE_PREREQUISITE, // after the colon
	MAKE_TARGET,       // before it, in the empty rule of each source
};

// What in `path` GNU make cannot read back as the same file name ("a NUL",
// "a newline", "a tab", "a semicolon", "a backslash at its end", "a tilde
// at its start"), or null when it can.
const char* unreadableByMake(const std::string& path);

// `path` as GNU make reads it back in `role`, for a path that
// unreadableByMake accepts: "$" doubled, "=" written as a function call
// that gives it, blanks, "#", ":", the wildcard characters, "|" (as a
// prerequisite) and "%" (as a target) escaped by a backslash, with the
// backslashes in front of an escaped character doubled.
void escapeForMake(const std::string& path, MakeRole role, std::string& escaped);

// Fails when the patch or a name of `sources` (its files and the links
// among their names) is one that unreadableByMake refuses; called before
// any output is opened, so that nothing is written for a dependency file
// that cannot be.
void checkNamesForMake(const SourceList& sources, RunOutputs& outputs);

// Opens outputs.deps, once checkNamesForMake has passed, and writes the
// patch's path, ":" and every name of `sources` (standard input, which
// names no file, left out), then an empty rule for each name behind the
// first `fixedInputs` of the list (the linker script and the base ROM,
// which the project has to have), so that make does not stop when one is
// deleted. Put in place by commitOutputs.
void writeDependencies(const SourceList& sources, size_t fixedInputs, RunOutputs& outputs);

#endif
