// A project in a scratch directory, as the program tests set one up: the
// stand-in base ROM, a linker script and sources; romquarry run in it; the
// patch it wrote; and what a run that writes a patch, or one that fails,
// must leave behind.
#ifndef TESTS_SUPPORT_SCRATCH_PROJECT_H
#define TESTS_SUPPORT_SCRATCH_PROJECT_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

using Files = std::vector<std::pair<std::string, std::string>>; // name, bytes

// A linker script that places data/t.o alone.
extern const char* const T_SCRIPT;

struct ScratchProject {
	// The stand-in ROM of `size` bytes, at `name`, kept in `rom`.
	void writeRom(uint64_t size, const std::string& name = "baserom.gba");
	void writeFiles(const Files& files);
	// `script` as ld_script.txt, and data/t.s holding `source`.
	void writeSource(const std::string& source, const std::string& script = T_SCRIPT);
	// An earlier run's patch, "old patch", which a failed run must leave as
	// it was; the files are noted with it.
	void writeOldPatch();
	// The files of the project and the patch as they are now, which a
	// failed run must leave so.
	void noteFiles();

	RunResult run(const std::vector<std::string>& args = {}) const;
	// The patch the run wrote, at baserom.ips.
	std::string patch() const;
	// The IPS patch that takes `records` from `rom`.
	std::string patchOf(const std::vector<Span>& records) const { return makePatch(records, rom); }

	// A run that wrote `patch` and said so, and nothing else.
	void expectPatch(const RunResult& r, const std::string& patch) const;
	// A run that failed with `err` alone and left the files as noted.
	void expectFailure(const RunResult& r, const std::string& err) const;

	ScratchDir dir;
	std::string rom;
	std::vector<std::string> before;       // the files, as noted
	std::optional<std::string> beforePatch; // baserom.ips as noted, if there was one
};

// A project with one directive, 4 bytes at 0x10 of a 4 KiB base ROM, and a
// romsplice job beside it (rom.gba and p.ips, which writes "ABCD" there), in
// `folder` of a scratch directory ("" for the directory itself).
struct SpliceJob {
	explicit SpliceJob(const std::string& folder = "");
	// The path of `name` in the project.
	std::string at(const std::string& name) const;
	// The patch romquarry writes for the project.
	std::string expectedPatch() const { return makePatch({{0x10, 4}}, rom); }
	ScratchDir dir;
	std::string folder;
	std::string rom;
	std::string patched; // rom.gba with p.ips applied
};

#endif
