// Writing what baserom.ips depends on as a make rule, for a project's
// Makefile to include.
#ifndef ROMQUARRY_DEPENDENCIES_H
#define ROMQUARRY_DEPENDENCIES_H

#include <string>

#include "romquarry/outputs.h"
#include "romquarry/sources.h"

// How many of the first files of the list are the fixed inputs
// (ld_script.txt and baserom.gba), which get no empty rule of their own.
static const size_t FIXED_INPUTS = 2;

// `path` as make reads it in a rule: blanks, "$" and "#" escaped. False for
// a path that make cannot read back (one with a newline).
bool escapeForMake(const std::string& path, std::string& escaped);

// Opens outputs.deps at outputs.depsPath and writes "baserom.ips: " and
// every file of `sources`, then an empty rule for each source, so that make
// does not stop when one is deleted. Put in place by commitOutputs.
void writeDependencies(const SourceList& sources, RunOutputs& outputs);

#endif
