// The files a run reads, in the order first opened, each once: what the
// patch depends on.
#ifndef ROMQUARRY_SOURCES_H
#define ROMQUARRY_SOURCES_H

#include <string>
#include <unordered_set>
#include <vector>

struct SourceList {
	std::vector<std::string> paths;
	std::unordered_set<std::string> seen;
};

// Adds `path`, as it was opened, unless it is there already.
void noteSource(SourceList& sources, const std::string& path);

#endif
