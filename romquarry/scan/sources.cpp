/*
 * Keeps the list of files read, finding an entry first by spelling, then by device and inode. The
 * overloads of noteSource and noteOpenedSource differ only in how they obtain the identity, and
 * ask the system only for a spelling not met before. Standard input enters neither lookup table,
 * so no path can resolve to its entry.
 */
#include "romquarry/scan/sources.h"

#include <sys/stat.h>
#include <unistd.h>

static FileIdentity identityOf(bool found, const struct stat& st)
{
	// After a failed call `st` was never filled, so it must not be read.
	if (!found)
		return FileIdentity{false, 0, 0};
	return FileIdentity{true, uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

FileIdentity identifyOpened(FILE* stream, const char* path)
{
	struct stat st;
	int fd = fileno(stream);
	// `st` goes by reference, so it is read only after the call has filled it, whatever the order
	// of the arguments.
	return identityOf(fd >= 0 ? fstat(fd, &st) == 0 : stat(path, &st) == 0, st);
}

static uint32_t append(SourceList& sources, const std::string& path, const FileIdentity& identity, bool named)
{
	// The three vectors grow together, so that one index serves them all.
	uint32_t added = uint32_t(sources.paths.size());
	sources.paths.push_back(path);
	sources.files.push_back(identity);
	sources.named.push_back(named);
	return added;
}

uint32_t noteSource(SourceList& sources, const std::string& path, const FileIdentity& identity)
{
	auto spelled = sources.byName.find(path);
	if (spelled != sources.byName.end())
		return spelled->second;
	uint32_t at = uint32_t(sources.paths.size());
	if (identity.known) {
		// emplace keeps an existing entry: with "a.s" at 0, "./a.s" of the same inode offers 1 but
		// gets 0 back, and nothing is appended.
		auto found = sources.byFile.emplace(std::make_pair(identity.device, identity.inode), at);
		at = found.first->second;
	}
	if (at == sources.paths.size()) {
		append(sources, path, identity, true);
	} else {
		// Another name of a listed file: one that an output could replace
		// while the file stays is an input of its own.
		struct stat st;
		if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
			sources.linkNames.push_back(path);
	}
	sources.byName.emplace(path, at);
	return at;
}

uint32_t noteOpenedSource(SourceList& sources, const std::string& path, FILE* stream)
{
	auto spelled = sources.byName.find(path);
	if (spelled != sources.byName.end())
		return spelled->second;
	return noteSource(sources, path, identifyOpened(stream, path.c_str()));
}

uint32_t noteSource(SourceList& sources, const std::string& path)
{
	auto spelled = sources.byName.find(path);
	if (spelled != sources.byName.end())
		return spelled->second;
	struct stat st;
	return noteSource(sources, path, identityOf(stat(path.c_str(), &st) == 0, st));
}

uint32_t noteStandardInput(SourceList& sources)
{
	for (uint32_t i = 0; i < sources.paths.size(); i++) {
		if (!sources.named[i])
			return i;
	}
	struct stat st;
	return append(sources, STANDARD_INPUT, identityOf(fstat(STDIN_FILENO, &st) == 0, st), false);
}
