// The files a run reads, in the order first opened, each once: what the
// patch depends on. A file is known by what it is (its device and inode),
// so that two spellings of one file are one entry, named as first opened.
#ifndef ROMQUARRY_SCAN_SOURCES_H
#define ROMQUARRY_SCAN_SOURCES_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// How a source read from standard input stands in the list: it names no
// file, so it is known by what it is alone.
static const char STANDARD_INPUT[] = "-";

// A file as the system knows it: two names of one file have one identity.
struct FileIdentity {
	bool known;      // false where the system could not say (the file is known by its name alone)
	uint64_t device;
	uint64_t inode;
};

struct SourceList {
	std::vector<std::string> paths;     // each file as first opened (STANDARD_INPUT for standard input)
	std::vector<FileIdentity> files;    // what each of `paths` is
	std::vector<bool> named;            // whether each of `paths` is a name of its file
	// Further names by which the run reached a file of `paths`: those that
	// are symbolic links, which an output could replace without touching
	// the file. Each once, in the order met.
	std::vector<std::string> linkNames;
	// Where each file stands in `paths`, by identity; and each name met,
	// by name, so that a name met again is not looked up again.
	std::map<std::pair<uint64_t, uint64_t>, uint32_t> byFile;
	std::unordered_map<std::string, uint32_t> byName;
};

// What the open `stream` is, or (for a stream without a descriptor) the
// file at `path`.
FileIdentity identifyOpened(FILE* stream, const char* path);

// Adds the file `path`, as it was opened, that `identity` tells what it is,
// unless it is there already, and returns where it stands in the list. A
// new name of a file listed already is noted in linkNames where it is a
// symbolic link.
uint32_t noteSource(SourceList& sources, const std::string& path, const FileIdentity& identity);

// The same for `stream`, opened from `path`.
uint32_t noteOpenedSource(SourceList& sources, const std::string& path, FILE* stream);

// The same for the file at `path`, looked up by its name.
uint32_t noteSource(SourceList& sources, const std::string& path);

// Adds standard input, as what descriptor 0 is; it is never one entry with
// a named file, since the name is what the dependency file needs.
uint32_t noteStandardInput(SourceList& sources);

#endif
