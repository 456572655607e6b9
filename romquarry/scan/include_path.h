// Where an included file is looked for, as the GNU assembler looks for the
// files of .include and .incbin: as written (relative to the working
// directory), then below each include directory in turn, never beside the
// including file. The plain reading tries an absolute path only as written;
// the assembler puts it below each directory too ("DIR//x.gba").
#ifndef ROMQUARRY_SCAN_INCLUDE_PATH_H
#define ROMQUARRY_SCAN_INCLUDE_PATH_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// How the two readings differ in the places they take and the reason they
// give where a file opens nowhere.
enum IncludeRule {
	// The plain reading, as it always was: a place where the file cannot be
	// opened, a directory too, is passed over. Where it opens nowhere, the
	// reason is the first failure other than that the file is not there
	// (ENOENT, ENOTDIR), else the first place's.
	INCLUDE_PLAIN,
	// The assembler's (--gas), which takes the first place that fopen
	// opens: a directory opens, so one ends the search and fails (EISDIR,
	// met when the assembler reads it); a file that cannot be opened is
	// passed over. Where it opens nowhere, the reason is the first place's
	// (the name as written), which the assembler opens last to report it.
	INCLUDE_ASSEMBLER,
};

// The place to try `which`-th (from 0) for `path` into `candidate`, by
// `rule`; false when there is none left.
bool includeCandidate(const std::vector<std::string>& dirs, const std::string& path, size_t which,
                      std::string& candidate, IncludeRule rule = INCLUDE_PLAIN);

// Opens `path` for reading at the first place that `rule` takes. `opened`
// is that place; where there is none (null returned), `opened` is the place
// whose failure `error` is. `st`, where given, gets what fstat says of the
// file opened, as openInput gives it.
FILE* openIncluded(const std::vector<std::string>& dirs, const std::string& path, IncludeRule rule,
                   std::string& opened, int& error, struct stat* st = nullptr);

#endif
