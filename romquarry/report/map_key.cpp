/*
 * Picks the grouping that colours the map by trying folders, sources and subfolders in turn, and
 * names the chosen level for titles and legends.
 */
#include "romquarry/report/map_key.h"

MapKey mapKey(const ReportInput& input, const ReportFigures& figures, size_t colours)
{
	// No folders at all also ends here, with an empty key.
	if (figures.folders.size() != 1)
		return MapKey{MAP_BY_FOLDER, figures.folders};
	if (figures.sources.size() <= colours)
		return MapKey{MAP_BY_SOURCE, figures.sources};
	std::vector<ReportGroup> subfolders = groupSources(input, subFolder);
	if (subfolders.size() > 1)
		return MapKey{MAP_BY_SUBFOLDER, subfolders};
	// More sources than colours, all under one subfolder.
	return MapKey{MAP_BY_SOURCE, figures.sources};
}

const char* mapKeyName(MapKeyLevel level, bool plural)
{
	switch (level) {
	case MAP_BY_FOLDER:
		return plural ? "folders" : "folder";
	case MAP_BY_SUBFOLDER:
		return plural ? "subfolders" : "subfolder";
	case MAP_BY_SOURCE:
		break;
	}
	return plural ? "sources" : "source";
}
