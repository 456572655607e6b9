#include "romquarry/scan/include_path.h"

bool includeCandidate(const std::vector<std::string>& dirs, const std::string& path, size_t which,
                      std::string& candidate)
{
	if (which == 0) {
		candidate = path;
		return true;
	}
	if (path.empty() || path[0] == '/')
		return false;
	// Empty directories are passed over: the rest keep their order.
	for (const std::string& dir : dirs) {
		if (dir.empty())
			continue;
		if (--which == 0) {
			candidate = dir.back() == '/' ? dir + path : dir + "/" + path;
			return true;
		}
	}
	return false;
}
