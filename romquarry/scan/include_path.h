// Where an included file is looked for, as the GNU assembler looks for the
// files of .include and .incbin: as written (relative to the working
// directory), then below each include directory in turn, never beside the
// including file. An absolute path is only tried as written.
#ifndef ROMQUARRY_SCAN_INCLUDE_PATH_H
#define ROMQUARRY_SCAN_INCLUDE_PATH_H

#include <cstddef>
#include <string>
#include <vector>

// The place to try `which`-th (from 0) for `path` into `candidate`; false
// when there is none left.
bool includeCandidate(const std::vector<std::string>& dirs, const std::string& path, size_t which,
                      std::string& candidate);

#endif
