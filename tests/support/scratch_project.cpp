/*
 * Builds a project on disk, runs romquarry in it and checks what the run left there. A failed run
 * is held against what noteFiles() last recorded, so the noting has to come after the last setup
 * write and before the run. writeOldPatch() does that noting itself.
 */
#include "scratch_project.h"

#include <gtest/gtest.h>

#include "texts.h"

const char* const T_SCRIPT = "  .rodata :\n  {\n    data/t.o(.rodata);\n  }\n";

void ScratchProject::writeRom(uint64_t size, const std::string& name)
{
	rom = romBytes(size);
	writeFile(dir / name, rom);
}

void ScratchProject::writeFiles(const Files& files)
{
	for (const auto& file : files)
		writeFile(dir / file.first, file.second);
}

void ScratchProject::writeSource(const std::string& source, const std::string& script)
{
	writeFile(dir / "ld_script.txt", script);
	writeFile(dir / "data/t.s", source);
}

void ScratchProject::writeOldPatch()
{
	writeFile(dir / "baserom.ips", "old patch");
	noteFiles();
}

void ScratchProject::noteFiles()
{
	before = listDir(dir.path);
	// Cleared first, so that noting again once the patch is gone doesn't keep an earlier one's
	// bytes.
	beforePatch.reset();
	if (fileExists(dir / "baserom.ips"))
		beforePatch = patch();
}

RunResult ScratchProject::run(const std::vector<std::string>& args) const
{
	// The `::` is needed: a plain `run` would find this method, not the free function.
	return ::run(ROMQUARRY, args, dir.path);
}

std::string ScratchProject::patch() const
{
	return readFile(dir / "baserom.ips");
}

void ScratchProject::expectPatch(const RunResult& r, const std::string& expected) const
{
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(r.err, "");
	EXPECT_TRUE(patch() == expected); // a patch may be too large to print
}

void ScratchProject::expectFailure(const RunResult& r, const std::string& err) const
{
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, QUARRY_SPLASH);
	EXPECT_EQ(r.err, err);
	// The list of names below can't show that a patch's bytes changed, so they are compared here.
	if (beforePatch)
		EXPECT_EQ(patch(), *beforePatch);
	else
		EXPECT_FALSE(fileExists(dir / "baserom.ips"));
	EXPECT_EQ(listDir(dir.path), before);
}

// `rom` has to stay declared before `patched`, which is built from it.
SpliceJob::SpliceJob(const std::string& folder)
	: folder(folder), rom(romBytes(0x1000)), patched(std::string(rom).replace(0x10, 4, "ABCD"))
{
	writeFile(at("baserom.gba"), rom);
	writeFile(at("ld_script.txt"), "\tdata/t.o(.rodata);\n");
	writeFile(at("data/t.s"), ".incbin \"baserom.gba\", 0x10, 4\n");
	writeFile(at("rom.gba"), rom);
	writeFile(at("p.ips"), "PATCH" + record(0x10, "ABCD") + "EOF");
}

std::string SpliceJob::at(const std::string& name) const
{
	return folder.empty() ? dir / name : dir / (folder + "/" + name);
}
