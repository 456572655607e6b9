// The files of one run must differ: an output that names one of the run's
// inputs, or another of its outputs, would destroy what the run reads or
// what it has just written. Checked once every input is known and before
// any output is opened.
#ifndef ROMQUARRY_OUTPUT_RUN_FILES_H
#define ROMQUARRY_OUTPUT_RUN_FILES_H

#include <cstddef>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "romquarry/scan/sources.h"

enum ClashKind {
	CLASH_NONE,
	CLASH_INPUT,  // the output names an input
	CLASH_OUTPUT, // the output names an output before it in the list
};

struct OutputClash {
	ClashKind kind;
	const OutputFile* output; // the later of the two
};

// Two names clash when they are the same entry of the same directory, or
// when both exist and are the same file (by a hard link, a descriptor, or
// for an input a symbolic link), a character device such as /dev/null or a
// terminal apart. An output that is a symbolic link is replaced, so it
// clashes only as an entry.
// An input in `unnamed` (standard input) has no name that an output could
// take, and clashes with an output that is its file.
// `identities`, where given, tells what each of `inputs` was found to be
// when the run opened it (one per input); an input without one known is
// looked up by its name.
// `outputs` are planned (see planOutput); the first clash found is returned.
OutputClash findOutputClash(const std::vector<std::string>& inputs, const OutputFile* const* outputs, size_t count,
                            const std::vector<FileIdentity>& unnamed = {},
                            const std::vector<FileIdentity>& identities = {});

#endif
