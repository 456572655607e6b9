// The files a run reads, in the order first opened, each once: what the
// patch depends on.
#ifndef ROMQUARRY_SCAN_SOURCES_H
#define ROMQUARRY_SCAN_SOURCES_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SourceList {
	std::vector<std::string> paths;
	std::unordered_map<std::string, uint32_t> index; // where each path stands in `paths`
};

// Adds `path`, as it was opened, unless it is there already, and returns
// where it stands in the list.
uint32_t noteSource(SourceList& sources, const std::string& path);

#endif
