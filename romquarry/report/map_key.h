// What the colours of the ROM map stand for: folders, subfolders or source
// files, whichever tells the project's parts apart within its legend.
#ifndef ROMQUARRY_REPORT_MAP_KEY_H
#define ROMQUARRY_REPORT_MAP_KEY_H

#include <cstddef>
#include <vector>

#include "romquarry/report/figures.h"

enum MapKeyLevel {
	MAP_BY_FOLDER,    // the first component of a source's path, as the report's tables
	MAP_BY_SUBFOLDER, // its first two (subFolder)
	MAP_BY_SOURCE,    // the source itself
};

struct MapKey {
	MapKeyLevel level;
	std::vector<ReportGroup> groups; // largest first, ties by path; the first `colours` get one each
};

// The key for a legend of `colours` colours: folders where the sources that
// take something lie in more than one; within a single folder, the finest
// grouping that fits, source files and then subfolders; and where neither
// fits, subfolders where there are several, else source files, the
// smallest sharing the last colour.
MapKey mapKey(const ReportInput& input, const ReportFigures& figures, size_t colours);

// "folder", "subfolder" or "source", and their plurals.
const char* mapKeyName(MapKeyLevel level, bool plural);

#endif
