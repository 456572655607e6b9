#include "romquarry/output/run_files.h"

#include <sys/stat.h>

#include "common/output_name.h"

// Where an output leads: the directory entry it is, and the file there.
struct OutputIdentity {
	bool hasEntry;
	dev_t dirDev;
	ino_t dirIno;
	std::string name;
	bool hasFile;
	dev_t dev;
	ino_t ino;
};

// A character device (/dev/null, a terminal) may take two streams at once.
static bool noteFile(OutputIdentity& id, const struct stat& st)
{
	id.hasFile = !S_ISCHR(st.st_mode);
	id.dev = st.st_dev;
	id.ino = st.st_ino;
	return id.hasFile;
}

static bool sameDirectory(const std::string& dir, const OutputIdentity& id)
{
	struct stat st;
	return id.hasEntry && stat(dir.c_str(), &st) == 0 && st.st_dev == id.dirDev && st.st_ino == id.dirIno;
}

// What an output writes: a link at an output is replaced, not written
// through, so an output that is a link is only its entry (a system entry is
// written through its links, a descriptor is its file).
static OutputIdentity identify(const OutputFile& out)
{
	OutputIdentity id{false, 0, 0, "", false, 0, 0};
	struct stat st;
	if (out.descriptor >= 0) {
		if (fstat(out.descriptor, &st) == 0)
			noteFile(id, st);
		return id;
	}
	std::string dir;
	splitPath(out.path, dir, id.name);
	// The directory as it was found when the output was planned.
	id.hasEntry = out.dirFound;
	id.dirDev = out.dirDev;
	id.dirIno = out.dirIno;
	bool found = out.systemEntry ? stat(out.path, &st) == 0 : lstat(out.path, &st) == 0 && !S_ISLNK(st.st_mode);
	if (found)
		noteFile(id, st);
	return id;
}

static bool sameEntry(const OutputIdentity& a, const OutputIdentity& b)
{
	return a.hasEntry && b.hasEntry && a.dirDev == b.dirDev && a.dirIno == b.dirIno && a.name == b.name;
}

static bool sameFile(const OutputIdentity& a, dev_t dev, ino_t ino)
{
	return a.hasFile && a.dev == dev && a.ino == ino;
}

// Whether the input, whose name is `name` in `dir` and which leads to the
// file found by `fileOf`, is what `out` writes.
template <typename FileOf>
static bool readsOutput(const std::string& dir, const std::string& name, FileOf fileOf, const OutputIdentity& out)
{
	if (name == out.name && sameDirectory(dir, out))
		return true;
	const struct stat* st = out.hasFile ? fileOf() : nullptr;
	return st && sameFile(out, st->st_dev, st->st_ino);
}

OutputClash findOutputClash(const std::vector<std::string>& inputs, const OutputFile* const* outputs, size_t count,
                            const std::vector<FileIdentity>& unnamed, const std::vector<FileIdentity>& identities)
{
	std::vector<OutputIdentity> written;
	for (size_t i = 0; i < count; i++) {
		OutputIdentity id = identify(*outputs[i]);
		for (const OutputIdentity& earlier : written) {
			if (sameEntry(id, earlier) || (earlier.hasFile && sameFile(id, earlier.dev, earlier.ino)))
				return OutputClash{CLASH_OUTPUT, outputs[i]};
		}
		written.push_back(id);
	}
	for (const FileIdentity& input : unnamed) {
		for (size_t i = 0; input.known && i < count; i++) {
			if (sameFile(written[i], dev_t(input.device), ino_t(input.inode)))
				return OutputClash{CLASH_INPUT, outputs[i]};
		}
	}
	// Only an input whose name is an output's has its directory looked at;
	// an input is known by what the run found it to be, or else looked up
	// once, and followed only where it is a link, so that a run with many
	// inputs costs at most one lstat each.
	std::string dir, name;
	for (size_t k = 0; k < inputs.size(); k++) {
		const std::string& input = inputs[k];
		splitPath(input, dir, name);
		struct stat st;
		int looked = 0; // 0: not yet, 1: found, -1: not found
		if (k < identities.size() && identities[k].known) {
			st.st_dev = dev_t(identities[k].device);
			st.st_ino = ino_t(identities[k].inode);
			looked = 1;
		}
		auto fileOf = [&]() -> const struct stat* {
			if (looked == 0) {
				bool found = lstat(input.c_str(), &st) == 0 && (!S_ISLNK(st.st_mode) || stat(input.c_str(), &st) == 0);
				looked = found ? 1 : -1;
			}
			return looked == 1 ? &st : nullptr;
		};
		for (size_t i = 0; i < count; i++) {
			if (readsOutput(dir, name, fileOf, written[i]))
				return OutputClash{CLASH_INPUT, outputs[i]};
		}
	}
	return OutputClash{CLASH_NONE, nullptr};
}
