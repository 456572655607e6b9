/*
 * Builds the indented explanation below a failure to open a source. The fail functions print the
 * message, then the system's reason, then the chain of including files from the innermost
 * outwards, and end the failure. For an include that does not exist, the places searched follow,
 * with a hint from a breadth-first search of the project, which runs only at that point.
 */
#include "romquarry/messages/include_context.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "common/fail.h"
#include "romquarry/messages/messages.h"

void contextIncludedAt(const char* path, int32_t line)
{
	contextLine("included from %s:%u", path, unsigned(line));
}

void contextIncludedFrom(const IncludeFrame* frame)
{
	// A null chain skips the loop. The walk ends at the frame whose including is null, so the
	// frames must outlive the call and form no cycle.
	for (; frame; frame = frame->including) {
		if (frame->script)
			contextLine("named in %s:%u", frame->path, unsigned(frame->line));
		else
			contextIncludedAt(frame->path, frame->line);
	}
}

void contextIncludeReason(const std::string& path, const std::string& tried, int error)
{
	// An empty `tried` means no other path to name, so the reason stands alone.
	if (tried.empty() || tried == path)
		contextReason(error);
	else
		contextLine("%s: %s", tried.c_str(), strerror(error));
}

// Folders that hold no sources: hidden ones (.git) and build output.
static bool passedOver(const char* name)
{
	// The dot test also drops "." and "..", without which the search would go round in circles.
	// The prefix test takes in names such as "build-debug" and "builder" too.
	return name[0] == '.' || strncmp(name, "build", 5) == 0;
}

// `dir` joined with `name`; "." stands for the working directory.
static std::string below(const std::string& dir, const std::string& name)
{
	return dir == "." ? name : dir + "/" + name;
}

// The subdirectories of `dir`, sorted, which `entries` counts down.
static std::vector<std::string> subdirectories(const std::string& dir, uint32_t& entries)
{
	std::vector<std::string> found;
	DIR* stream = opendir(dir.c_str());
	if (!stream)
		return found;
	while (entries > 0) {
		struct dirent* entry = readdir(stream);
		if (!entry)
			break;
		// Counted before the entry is judged, so files and passed-over folders use up the budget
		// as well.
		entries--;
		if (passedOver(entry->d_name))
			continue;
		struct stat st;
		// Not following links keeps a link to a parent folder from making a loop.
		if (fstatat(dirfd(stream), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
			found.push_back(below(dir, entry->d_name));
	}
	closedir(stream);
	// readdir gives names in no fixed order; sorting makes the same tree give the same hint.
	std::sort(found.begin(), found.end());
	return found;
}

std::string findInProject(const std::string& path)
{
	// One budget for the whole search, passed by reference. Once it is spent, directories already
	// queued are still checked but add no more.
	uint32_t entries = INCLUDE_HINT_ENTRIES;
	std::deque<std::string> waiting{"."};
	while (!waiting.empty()) {
		std::string dir = waiting.front();
		waiting.pop_front();
		struct stat st;
		// The working directory is skipped as an answer, since the include was already looked for
		// there, but its subdirectories are still queued.
		if (dir != "." && stat(below(dir, path).c_str(), &st) == 0 && S_ISREG(st.st_mode))
			return dir;
		for (std::string& sub : subdirectories(dir, entries))
			waiting.push_back(std::move(sub));
	}
	return "";
}

void contextIncludeSearched(const std::string& path, const std::vector<std::string>& dirs, int error)
{
	if (path.empty()) {
		contextLine("the path between the quotes is empty");
		return;
	}
	if (path[0] == '/') {
		contextLine("an absolute path is looked for only as written");
		return;
	}
	// Other errors, such as a refused permission, are not about where the file lies, so a list of
	// places would not help.
	if (error != ENOENT && error != ENOTDIR)
		return;
	std::string places = "the project root";
	for (const std::string& dir : dirs) {
		if (!dir.empty())
			places += ", " + dir;
	}
	contextLine("looked in: %s", places.c_str());
	std::string dir = findInProject(path);
	// With path "inc/a.s" found below "src", the hint names src/inc/a.s and -I src.
	if (dir.empty())
		contextLine("hint: add -I with the directory that holds %s", path.c_str());
	else
		contextLine("hint: %s is in the project: add -I %s", below(dir, path).c_str(), dir.c_str());
}

void contextOpenInclude(const std::string& path, const std::string& tried, int error, const IncludeFrame* from,
                        const std::vector<std::string>& dirs)
{
	contextIncludeReason(path, tried, error);
	contextIncludedFrom(from);
	contextIncludeSearched(path, dirs, error);
}

void failOpenSource(const char* path, int error, const IncludeFrame* namedIn)
{
	failureLine(MSG_OPEN_SOURCE, path);
	contextReason(error);
	contextIncludedFrom(namedIn);
	endFailure();
}

void failOpenInclude(const std::string& path, const std::string& tried, int error, const IncludeFrame* from,
                     const std::vector<std::string>& dirs)
{
	failureLine(MSG_OPEN_SOURCE, path.c_str());
	contextOpenInclude(path, tried, error, from, dirs);
	endFailure();
}
