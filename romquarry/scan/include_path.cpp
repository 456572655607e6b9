/*
 * Tries an included file's possible places in order, numbered from 0 for the path as written,
 * until one opens or the rule ends the search.
 */
#include "romquarry/scan/include_path.h"

#include <cerrno>

#include "common/open_input.h"

bool includeCandidate(const std::vector<std::string>& dirs, const std::string& path, size_t which,
                      std::string& candidate, IncludeRule rule)
{
	if (which == 0) {
		candidate = path;
		return true;
	}
	if (path.empty() || (path[0] == '/' && rule == INCLUDE_PLAIN))
		return false;
	// Empty directories are passed over: the rest keep their order.
	for (const std::string& dir : dirs) {
		if (dir.empty())
			continue;
		// Counts down over the non-empty directories: for "", "a", "b/" and path "x", place 2 is
		// "b/x".
		if (--which == 0) {
			candidate = dir.back() == '/' ? dir + path : dir + "/" + path;
			return true;
		}
	}
	return false;
}

FILE* openIncluded(const std::vector<std::string>& dirs, const std::string& path, IncludeRule rule,
                   std::string& opened, int& error, struct stat* st)
{
	bool missing = true; // every place failed so far only because the file is not there
	std::string failed;
	error = 0;
	for (size_t which = 0; includeCandidate(dirs, path, which, opened, rule); which++) {
		FILE* file = openInput(opened.c_str(), "r", st);
		if (file)
			return file;
		bool absent = errno == ENOENT || errno == ENOTDIR;
		if (rule == INCLUDE_ASSEMBLER && errno == EISDIR) {
			error = errno;
			return nullptr;
		}
		// The first failure is noted; in the plain reading, the first one that is not an absence
		// replaces it: ENOENT, EACCES, ENOENT reports EACCES.
		if (which == 0 || (rule == INCLUDE_PLAIN && missing && !absent)) {
			error = errno;
			failed = opened;
			missing = which == 0 && absent;
		}
	}
	opened = failed;
	return nullptr;
}
