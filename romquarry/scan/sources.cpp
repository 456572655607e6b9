#include "romquarry/scan/sources.h"

uint32_t noteSource(SourceList& sources, const std::string& path)
{
	auto found = sources.index.emplace(path, uint32_t(sources.paths.size()));
	if (found.second)
		sources.paths.push_back(path);
	return found.first->second;
}
