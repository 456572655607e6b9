/*
 * Checks which sources the linker-script scan reads, and in which order, by running it on real
 * files in a scratch directory. Most cases go through one helper, which writes the sources and the
 * script, scans, and returns the offsets found, so each offset stands for the source it came from.
 * The table cases compare that list with an expected one. The last test drives the scan by hand,
 * because it also looks at the state that the script and its sources share.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/plain/linker_script.h"
#include "support.h"

namespace {

// Runs the scan over `script` in a scratch directory where each of `sources`
// holds one directive with its own offset, and returns the offsets found:
// which sources were scanned, in which order.
std::vector<uint32_t> scannedSources(const std::string& script, const std::vector<std::string>& sources)
{
	InScratchDir here;
	// The offset is written in decimal and tells the source's place: the first source holds 4096
	// (0x1000), the second 8192 (0x2000).
	for (size_t i = 0; i < sources.size(); i++)
		writeFile(sources[i], ".incbin \"baserom.gba\", " + std::to_string(0x1000 * (i + 1)) + ", 1\n");
	writeFile("ld_script.txt", script);
	FILE* file = fopen("ld_script.txt", "r");
	ScanState scan;
	// EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function that
	// returns a vector does not allow.
	EXPECT_TRUE(reserveHunks(scan));
	scanLinkerScript(file, scan);
	fclose(file);
	// The offsets are copied out before releaseScan, since the hunks belong to the scan state.
	std::vector<uint32_t> offsets;
	for (uint64_t i = 0; i < scan.hunks.count; i++)
		offsets.push_back(scan.hunks.hunks[i].offset);
	releaseScan(scan);
	return offsets;
}

struct PickCase {
	const char* name;
	std::string script;
	// Written even where the scan must pass them over, so that a wrong pick shows up as an extra
	// offset.
	std::vector<std::string> sources;
	std::vector<uint32_t> found; // offsets: 0x1000 for the first source, 0x2000 ...
};

class PickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTest, ScansTheDerivedSources)
{
	const PickCase& c = GetParam();
	EXPECT_EQ(scannedSources(c.script, c.sources), c.found);
}

// The lengths count the whole path: 5 + 120 + 2 = 127 and 5 + 200 + 1 + 92 + 2 = 300. The cases
// cut off the final "s" and append "o(.rodata);" to get the object's name.
const std::string path127 = "data/" + std::string(120, 'p') + ".s";
const std::string path300 = "data/" + std::string(200, 'q') + "/" + std::string(92, 'r') + ".s";

// In PatternOrderDecides the .rodata match wins although gfx_data stands earlier on the line; the
// path then runs from the line's start to that match, which is the second source, hence 0x2000.
// The literal after \xA0 is split because "da" would otherwise be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
	Cases, PickTest,
	::testing::Values(
		PickCase{"Rodata", "    data/foo.o(.rodata);\n", {"data/foo.s"}, {0x1000}},
		PickCase{"ScriptData", "\tdata/bar.o(script_data);\n", {"data/bar.s"}, {0x1000}},
		PickCase{"GfxDataLastLineWithoutNewline", "gfx/baz.o(gfx_data);", {"gfx/baz.s"}, {0x1000}},
		PickCase{"EveryCSpaceSkipped", " \t\v\f\rdata/foo.o(.rodata);\n", {"data/foo.s"}, {0x1000}},
		PickCase{"HighByteIsNotSpace", "\xA0" "data/foo.o(.rodata);\n", {"\xA0" "data/foo.s"}, {0x1000}},
		PickCase{"CrLf", "data/a.o(.rodata);\r\ndata/b.o(.rodata);\r\n", {"data/a.s", "data/b.s"}, {0x1000, 0x2000}},
		PickCase{"SrcPassedOver", "    src/foo.o(.rodata);\n", {"src/foo.s"}, {}},
		PickCase{"SrcOnlyAtStart", "./src/foo.o(.rodata);\ndata/src/x.o(.rodata);\n",
		         {"./src/foo.s", "data/src/x.s"}, {0x1000, 0x2000}},
		PickCase{"SrcIsCaseSensitive", "SRC/foo.o(.rodata);\n", {"SRC/foo.s"}, {0x1000}},
		PickCase{"ArchiveMember", "lib/libfoo.a:bar.o(.rodata);\n", {"lib/libfoo.a:bar.s"}, {}},
		PickCase{"ArchiveMarkBehindMatch", "data/foo.o(.rodata); /* x.a: */\n", {"data/foo.s"}, {}},
		PickCase{"OtherSectionsNotPicked",
		         "asm/foo.o(.text);\ndata/foo.o(.rodata.str1.4);\ndata/foo.o (.rodata);\n",
		         {"asm/foo.s", "data/foo.s"}, {}},
		PickCase{"FirstMatchOfALine", "data/foo.o(.rodata); data/bar.o(.rodata);\n",
		         {"data/foo.s", "data/bar.s"}, {0x1000}},
		PickCase{"PatternOrderDecides", "data/foo.o(gfx_data); data/bar.o(.rodata);\n",
		         {"data/foo.s", "data/foo.o(gfx_data); data/bar.s"}, {0x2000}},
		PickCase{"PatternAlone", "    .o(.rodata);\n", {".s"}, {0x1000}},
		PickCase{"SameObjectTwice", "data/a.o(.rodata);\ndata/a.o(script_data);\n", {"data/a.s"},
		         {0x1000, 0x1000}},
		PickCase{"LinesInOrder", "data/b.o(gfx_data);\ndata/a.o(.rodata);\n", {"data/a.s", "data/b.s"},
		         {0x2000, 0x1000}},
		PickCase{"Path127", "\t" + path127.substr(0, path127.size() - 1) + "o(.rodata);\n", {path127},
		         {0x1000}},
		PickCase{"Path300", "\t" + path300.substr(0, path300.size() - 1) + "o(.rodata);\n", {path300},
		         {0x1000}}),
	[](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(LinkerScript, EmptyScriptLeavesListEmpty)
{
	EXPECT_TRUE(scannedSources("", {}).empty());
}

TEST(LinkerScript, SourceLinesLongerThanTheScriptsStillLeaveTheScriptReadable)
{
	// The source's long line moves the shared buffer; the script reads on.
	InScratchDir here;
	writeFile("data/a.s", "@" + std::string(5000, 'x') + "\n.incbin \"baserom.gba\", 0x10, 1\n");
	writeFile("data/b.s", ".incbin \"baserom.gba\", 0x20, 1\n");
	writeFile("ld_script.txt", "data/a.o(.rodata);\ndata/b.o(.rodata);\n");
	FILE* file = fopen("ld_script.txt", "r");
	ScanState scan;
	ASSERT_TRUE(reserveHunks(scan));
	scanLinkerScript(file, scan);
	fclose(file);
	const HunkList& list = scan.hunks;
	// Fatal, as the next lines index the list.
	ASSERT_EQ(list.count, 2u);
	EXPECT_EQ(list.hunks[0].offset, 0x10u);
	EXPECT_EQ(list.hunks[1].offset, 0x20u);
	// The long line takes 5002 bytes with its newline, more than 4096, so this capacity shows that
	// the buffer did grow while the script was being read.
	EXPECT_EQ(scan.lines.capacity, 8192u);
	releaseScan(scan);
}

} // namespace
