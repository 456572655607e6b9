// Writing what baserom.ips depends on as a make rule, for a project's
// Makefile to include.
#ifndef ROMQUARRY_OUTPUT_DEPENDENCIES_H
#define ROMQUARRY_OUTPUT_DEPENDENCIES_H

#include <string>

#include "romquarry/output/outputs.h"
#include "romquarry/scan/sources.h"

// How many of the first files of the list are the fixed inputs
// (the linker script and the base ROM), which get no empty rule of their
// own; with --gas sources given, only the base ROM is.
static const size_t FIXED_INPUTS = 2;
static const size_t FIXED_INPUTS_WITHOUT_SCRIPT = 1;
// How a source read from standard input stands in the list; it is no file
// for make to depend on.
static const char STANDARD_INPUT[] = "-";

// Where a file name stands in a rule: make reads a few characters
// differently in the two places.
enum MakeRole {
	MAKE_PREREQUISITE, // after the colon
	MAKE_TARGET,       // before it, in the empty rule of each source
};

// What in `path` GNU make cannot read back as the same file name ("a
// newline", "a tab", "a semicolon", "a backslash at its end", "a tilde at
// its start"), or null when it can.
const char* unreadableByMake(const std::string& path);

// `path` as GNU make reads it back in `role`, for a path that
// unreadableByMake accepts: "$" doubled, "=" written as a function call
// that gives it, blanks, "#", ":", the wildcard characters, "|" (as a
// prerequisite) and "%" (as a target) escaped by a backslash, with the
// backslashes in front of an escaped character doubled.
void escapeForMake(const std::string& path, MakeRole role, std::string& escaped);

// Fails when the patch or a file of `sources` has a name that
// unreadableByMake refuses; called before any output is opened, so that
// nothing is written for a dependency file that cannot be.
void checkNamesForMake(const SourceList& sources, RunOutputs& outputs);

// Opens outputs.deps, once checkNamesForMake has passed, and writes the patch's path, ":" and every file of
// `sources`, then an empty rule for each source behind the first
// `fixedInputs`, so that make does not stop when one is deleted. Put in
// place by commitOutputs.
void writeDependencies(const SourceList& sources, size_t fixedInputs, RunOutputs& outputs);

#endif
