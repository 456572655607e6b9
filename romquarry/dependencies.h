// Writing what baserom.ips depends on as a make rule, for a project's
// Makefile to include.
#ifndef ROMQUARRY_DEPENDENCIES_H
#define ROMQUARRY_DEPENDENCIES_H

#include <string>

#include "romquarry/outputs.h"
#include "romquarry/sources.h"

// How many of the first files of the list are the fixed inputs
// (the linker script and the base ROM), which get no empty rule of their
// own; with --gas sources given, only the base ROM is.
static const size_t FIXED_INPUTS = 2;
static const size_t FIXED_INPUTS_WITHOUT_SCRIPT = 1;
// How a source read from standard input stands in the list; it is no file
// for make to depend on.
static const char STANDARD_INPUT[] = "-";

// `path` as make reads it in a rule: blanks, "$" and "#" escaped. False for
// a path that make cannot read back (one with a newline).
bool escapeForMake(const std::string& path, std::string& escaped);

// Opens outputs.deps at outputs.depsPath and writes the patch's path, ":"
// and every file of `sources`, then an empty rule for each source behind
// the first `fixedInputs`, so that make does not stop when one is deleted.
// Put in place by commitOutputs.
void writeDependencies(const SourceList& sources, size_t fixedInputs, RunOutputs& outputs);

#endif
