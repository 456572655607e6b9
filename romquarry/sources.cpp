/*
 * Lists each spelling of a path once, in first-seen order.
 */
#include "romquarry/sources.h"

void noteSource(SourceList& sources, const std::string& path)
{
	if (sources.seen.insert(path).second)
		sources.paths.push_back(path);
}
