/*
 * Picks out likely linker scripts in the working directory by testing each entry's name first and
 * its file type second.
 */
#include "romquarry/plain/script_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

static const char* const SCRIPT_SUFFIXES[] = {".ld", ".lds"};
static const char* const SCRIPT_PREFIXES[] = {"ldscript", "linker"};

bool looksLikeLinkerScript(const std::string& name)
{
	for (const char* suffix : SCRIPT_SUFFIXES) {
		std::string end = suffix;
		// The strict comparison leaves out a file named just ".ld", with nothing before the
		// suffix.
		if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
			return true;
	}
	for (const char* prefix : SCRIPT_PREFIXES) {
		if (name.compare(0, std::string(prefix).size(), prefix) == 0)
			return true;
	}
	return false;
}

std::vector<std::string> linkerScriptsInRoot()
{
	std::vector<std::string> scripts;
	DIR* root = opendir(".");
	if (!root)
		return scripts;
	while (const dirent* entry = readdir(root)) {
		std::string name = entry->d_name;
		struct stat status;
		// stat follows symbolic links, so a link to a regular file counts, while a directory or a
		// dangling link does not.
		if (looksLikeLinkerScript(name) && stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode))
			scripts.push_back(name);
	}
	closedir(root);
	std::sort(scripts.begin(), scripts.end());
	return scripts;
}
