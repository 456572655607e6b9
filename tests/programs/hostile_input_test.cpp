// Broken and hostile input: every case ends with a message the programs
// define, never a crash, and no output file is damaged.
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"

namespace {

// Whole first lines, newline included, because the patch tests look up firstLine(r.err) here by
// exact match. A reworded romsplice message must be changed here as well.
const std::set<std::string> SPLICE_FAILURES = {"read magic\n", "malformed IPS patch\n", "read segment\n",
                                               "segment extends past end of ROM\n"};

struct Project : ScratchProject {
	Project()
	{
		writeRom(0x1000);
		writeSource(".incbin \"baserom.gba\", 0x10, 4\n", "\tdata/t.o(.rodata);\n");
		writeOldPatch();
	}
};

TEST(Hostile, InputDirectoriesCannotBeOpened)
{
	for (const char* name : {"baserom.gba", "ld_script.txt"}) {
		Project p;
		// The file has to go first, since a directory cannot be created under a name that a file
		// holds.
		std::filesystem::remove(p.dir / name);
		std::filesystem::create_directory(p.dir / name);
		RunResult r = run(ROMQUARRY, {}, p.dir.path);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, std::string("unable to open \"") + name + "\" for reading\n  Is a directory\n"
		                 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n");
		EXPECT_EQ(readFile(p.dir / "baserom.ips"), "old patch");
	}
	ScratchDir dir;
	writeFile(dir / "rom.gba", "rom");
	// Magic and end marker with no records between them: a complete patch, so the directory "d" is
	// the only thing to blame in either argument order.
	writeFile(dir / "p.ips", "PATCHEOF");
	std::filesystem::create_directory(dir / "d");
	for (const auto& args : {std::vector<std::string>{"d", "p.ips", "out"}, std::vector<std::string>{"rom.gba", "d", "out"}}) {
		RunResult r = run(ROMSPLICE, args, dir.path);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, "failed to open file \"d\" for reading\n  Is a directory\n");
	}
	EXPECT_FALSE(fileExists(dir / "out"));
}

TEST(Hostile, BaseRomThroughAPipeCannotBePositioned)
{
	Project p;
	std::filesystem::remove(p.dir / "baserom.gba");
	// Opening baserom.gba now opens the pipe that runWithInput feeds. The bytes sent are a full
	// ROM, so it is the seek to 0x10 that fails, not a short read.
	ASSERT_EQ(symlink("/dev/stdin", (p.dir / "baserom.gba").c_str()), 0);
	RunResult r = runWithInput(ROMQUARRY, {}, p.dir.path, romBytes(0x1000));
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "seek\n  baserom.gba must be a file that can be read at any offset, not a pipe: Illegal seek\n");
	EXPECT_EQ(listDir(p.dir.path), (std::vector<std::string>{"baserom.gba", "baserom.ips", "data", "ld_script.txt"}));
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), "old patch");
}

TEST(Hostile, LinkerScriptThroughAPipeWorks)
{
	Project p;
	std::filesystem::remove(p.dir / "ld_script.txt");
	ASSERT_EQ(symlink("/dev/stdin", (p.dir / "ld_script.txt").c_str()), 0);
	RunResult r = runWithInput(ROMQUARRY, {}, p.dir.path, "\tdata/t.o(.rodata);\n");
	EXPECT_EQ(r.status, 0);
	// Same patch as from a regular script file: 4 bytes at 0x10.
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), makePatch({{0x10, 4}}, romBytes(0x1000)));
}

TEST(Hostile, EveryTruncationOfAPatchFailsWithoutTouchingOut)
{
	ScratchDir dir;
	std::string rom = romBytes(0x100);
	writeFile(dir / "rom.gba", rom);
	writeFile(dir / "out.gba", "old image");
	// Three records: 3 plain bytes at 0x10, a run at 0x20 (size 0, then count 0x0004 and the byte
	// Z), and 16 bytes at 0xF0 that end exactly at the ROM's end, 0x100. The run's text needs its
	// explicit length 3, as its leading NUL would otherwise make it empty.
	std::string patch = "PATCH" + recordHeader(0x10, 3) + "abc" + recordHeader(0x20, 0) + std::string("\0\x04Z", 3) +
	                    recordHeader(0xF0, 0x10) + std::string(16, 'q') + "EOF";
	// n stops one short of the full size, so even the longest prefix lacks the last byte of "EOF".
	for (size_t n = 0; n < patch.size(); n++) {
		writeFile(dir / "p.ips", patch.substr(0, n));
		RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path);
		EXPECT_EQ(r.status, 1) << n;
		EXPECT_EQ(SPLICE_FAILURES.count(firstLine(r.err)), 1u) << n << ": " << r.err;
		EXPECT_TRUE(restIsContext(r.err)) << n << ": " << r.err;
		EXPECT_EQ(readFile(dir / "out.gba"), "old image") << n;
	}
	// The uncut patch must succeed, which shows that the failures above came from the cutting. The
	// listing then shows that no run left a stray file.
	writeFile(dir / "p.ips", patch);
	EXPECT_EQ(run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path).status, 0);
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"out.gba", "p.ips", "rom.gba"}));
}

TEST(Hostile, GarbagePatchesNeverCrash)
{
	ScratchDir dir;
	writeFile(dir / "rom.gba", romBytes(0x1000));
	// A fixed seed gives the same patches on each run, so a failure can be repeated.
	std::mt19937 random(11);
	for (int i = 0; i < 100; i++) {
		// Odd rounds start with the magic, so their random bytes reach the record parsing instead
		// of stopping at the first check.
		std::string patch = i % 2 ? "PATCH" : "";
		size_t n = random() % 64;
		for (size_t k = 0; k < n; k++)
			patch += char(random() % 4 ? random() % 0x20 : random());
		writeFile(dir / "p.ips", patch);
		// Written again each round, because a patch that happens to apply replaces it.
		writeFile(dir / "out.gba", "old image");
		RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path);
		ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status;
		if (r.status == 1) {
			EXPECT_EQ(SPLICE_FAILURES.count(firstLine(r.err)), 1u) << r.err;
			EXPECT_TRUE(restIsContext(r.err)) << r.err;
			EXPECT_EQ(readFile(dir / "out.gba"), "old image");
		}
	}
}

// A message romquarry defines: a fixed text, or a source location and a fixed
// text, then context lines.
bool isCreatorMessage(const std::string& message)
{
	if (!restIsContext(message))
		return false;
	std::string err = firstLine(message);
	static const std::set<std::string> fixed = {"getline\n", "read\n", "seek\n", "write\n"};
	static const std::vector<std::string> located = {": malformed include\n", ": malformed incbin\n",
	                                                 ": offset exceeds encodable limit\n",
	                                                 ": size exceeds encodable limit\n", ": include nested too deeply\n"};
	// rfind with position 0 tests only the start of the line; the file name that follows varies
	// with the random input.
	if (fixed.count(err) || err.rfind("unable to open file \"", 0) == 0)
		return true;
	for (const std::string& tail : located)
		if (err.size() > tail.size() && err.compare(err.size() - tail.size(), tail.size(), tail) == 0)
			return true;
	return false;
}

TEST(Hostile, BinaryScriptsAndSourcesNeverCrash)
{
	std::mt19937 random(5);
	// The random() % 13 below must match the number of pieces. The NUL is built with a count,
	// since a literal would end at it.
	const std::string pieces[] = {"data/t.o(.rodata);", ".incbin \"baserom.gba\", ", ".include \"", "\"", "0x",
	                              "\n", "\r\n", std::string(1, '\0'), "\xFF\xFE", ", ", "-", "data/t.s", " "};
	for (int i = 0; i < 60; i++) {
		Project p;
		// The script opens with a valid placement, and random text is only appended to it. Of the
		// 40 additions, the 10 where k is a multiple of 4 go to the script and 30 to the source.
		std::string script = "\tdata/t.o(.rodata);\n", source;
		for (int k = 0; k < 40; k++) {
			std::string& target = k % 4 == 0 ? script : source;
			target += random() % 3 ? pieces[random() % 13] : std::string(1, char(random()));
		}
		writeFile(p.dir / "ld_script.txt", script);
		writeFile(p.dir / "data/t.s", source);
		RunResult r = run(ROMQUARRY, {}, p.dir.path);
		ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status;
		if (r.status == 1) {
			EXPECT_TRUE(isCreatorMessage(r.err)) << r.err;
			EXPECT_EQ(readFile(p.dir / "baserom.ips"), "old patch");
		}
	}
}

TEST(Hostile, VeryLongLinesAreRead)
{
	Project p;
	// 24 MiB, used three times: in a script comment, in a comment line ahead of the directive, and
	// after the directive on a last line without a newline. The patch must come out as if the
	// padding were absent.
	std::string padding(24 << 20, 'x');
	writeFile(p.dir / "ld_script.txt", "/*" + padding + "*/\n\tdata/t.o(.rodata);\n");
	writeFile(p.dir / "data/t.s", "@" + padding + "\n.incbin \"baserom.gba\", 0x10, 4 @" + padding);
	RunResult r = run(ROMQUARRY, {}, p.dir.path);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), makePatch({{0x10, 4}}, romBytes(0x1000)));
}

} // namespace
