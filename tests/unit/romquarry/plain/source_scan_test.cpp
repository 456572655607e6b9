/*
 * Checks how a source file is turned into a list of ROM pieces, by scanning small files written
 * into a scratch directory. One helper sets up the scan state, scans "t.s", copies out the hunks
 * and the opened paths, and releases the state; nearly all tests compare what it returns. The
 * directive tables cover what is read from a line and how a span is cut into records. The other
 * tests cover includes, the growth of the list, the lookup in include directories and the spans
 * kept beside the hunks.
 */
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/plain/source_scan.h"
#include "support.h"

namespace {

using Hunks = std::vector<Span>;

// A copy of the hunk list that outlives the scan state. The count and capacity are the list's own,
// so that the growth tests can check them apart from the hunks.
struct ScanResult {
	Hunks hunks;
	uint64_t count;
	uint64_t capacity;
};

// Scans "t.s" after writing `files` (path -> content) into a scratch
// directory, starting from an empty list of capacity `capacity`, with
// `includeDirs`. `opened` gets the files opened, in order.
ScanResult scan(const std::map<std::string, std::string>& files, uint64_t capacity = 256,
                const std::vector<std::string>& includeDirs = {}, std::vector<std::string>* opened = nullptr)
{
	InScratchDir here;
	for (const auto& file : files)
		writeFile(file.first, file.second);
	ScanState state;
	// A capacity of 0 goes with a null pointer, so the first hunk has to get the list its memory.
	state.hunks = HunkList{capacity ? static_cast<Hunk*>(malloc(capacity * sizeof(Hunk))) : nullptr, 0, capacity};
	state.includeDirs = includeDirs;
	getIncbinsFromFile(state, "t.s");
	const HunkList& list = state.hunks;
	ScanResult result{{}, list.count, list.capacity};
	for (uint64_t i = 0; i < list.count; i++)
		result.hunks.push_back({list.hunks[i].offset, list.hunks[i].size});
	// Copied while the state still holds the paths, before releaseScan.
	if (opened)
		*opened = state.opened.paths;
	releaseScan(state);
	return result;
}

// One source text and the pieces it must give, in order; an empty list means that nothing on its
// lines counts as a directive.
struct DirectiveCase {
	const char* name;
	std::string source;
	Hunks hunks;
};

class DirectiveTest : public ::testing::TestWithParam<DirectiveCase> {};

TEST_P(DirectiveTest, GivesThesePieces)
{
	EXPECT_EQ(scan({{"t.s", GetParam().source}}).hunks, GetParam().hunks);
}

// The arguments are pasted in as they are, so a case can pass a third number, an expression or a
// comment. The newline is included, so that results can be joined into a source of several lines.
std::string incbin(const std::string& arguments)
{
	return ".incbin \"baserom.gba\", " + arguments + "\n";
}

INSTANTIATE_TEST_SUITE_P(
	Forms, DirectiveTest,
	::testing::Values(
		DirectiveCase{"Plain", "\t" + incbin("0x123456, 0x800"), {{0x123456, 0x800}}},
		DirectiveCase{"NoSpaces", ".incbin \"baserom.gba\",0x100,0x20\n", {{0x100, 0x20}}},
		DirectiveCase{"WideSpaces", ".incbin   \"baserom.gba\",   0x100   ,   0x20\n", {{0x100, 0x20}}},
		DirectiveCase{"TabsAndCrLf", ".incbin\t\"baserom.gba\",\t0x100,\t0x20\r\n", {{0x100, 0x20}}},
		DirectiveCase{"BlankBeforeComma", ".incbin \"baserom.gba\" , 0x100, 0x20\n", {}},
		DirectiveCase{"NoBlankBehindKeyword", ".incbin\"baserom.gba\", 0x100, 0x20\n", {}},
		DirectiveCase{"OtherFile", ".incbin \"graphics/a.bin\", 0x100, 0x20\n", {}},
		DirectiveCase{"KeywordEndsLine", ".incbin", {}},
		DirectiveCase{"AfterOtherDots", "x.y: . .inc .incbi " + incbin("0x100, 0x20"), {{0x100, 0x20}}},
		DirectiveCase{"KeywordWithinAWord", ".incbinx \"baserom.gba\", 0x100, 0x20\n", {{0x100, 0x20}}},
		DirectiveCase{"FirstDirectiveOfALineOnly", ".incbin \"baserom.gba\", 0x100, 0x20; " + incbin("0x300, 1"),
		              {{0x100, 0x20}}},
		DirectiveCase{"DecimalAndOctal", incbin("010, 8") + incbin("256, 16"), {{8, 8}, {256, 16}}},
		DirectiveCase{"UpperHexPrefix", incbin("0X1F, 0X2"), {{0x1F, 2}}},
		DirectiveCase{"RestOfLineNotRead", incbin("0x100, 0x20, 0x30"), {{0x100, 0x20}}},
		DirectiveCase{"ExpressionsNotEvaluated", incbin("0x100 + 0x20, 0x30"), {{0x100, 0x20}}},
		DirectiveCase{"ZeroOffsetPassedOver", incbin("0, 0x100 /* 4 bytes */"), {{0x100, 4}}},
		DirectiveCase{"ZeroSizePassedOver", incbin("0x100, 0 /* 0x20 bytes */"), {{0x100, 0x20}}},
		DirectiveCase{"InsideAComment", "@ " + incbin("0x40, 4"), {{0x40, 4}}},
		DirectiveCase{"LastLineWithoutNewline", ".incbin \"baserom.gba\", 0x100, 0x20", {{0x100, 0x20}}},
		DirectiveCase{"EmptyFile", "", {}},
		DirectiveCase{"LinesInOrder", incbin("0x300, 1") + "\t.align 2\n" + incbin("0x100, 2"),
		              {{0x300, 1}, {0x100, 2}}}),
	[](const ::testing::TestParamInfo<DirectiveCase>& info) { return std::string(info.param.name); });

// A piece holds at most 0xFFFF bytes, starts no later than 0xFFFFFF and never starts at 0x454F46.
// For 0x1FFFF bytes from 0x434F48, two full pieces would leave the last byte starting at 0x454F46;
// the second piece is therefore cut to 0xFFFE, and the third starts at 0x454F45 with 2 bytes. With
// one byte less nothing follows the second piece, so it stays full. A directive that itself starts
// at the reserved offset begins one byte earlier and grows by that byte.
INSTANTIATE_TEST_SUITE_P(
	Limits, DirectiveTest,
	::testing::Values(
		DirectiveCase{"LastOffsetFullRecord", incbin("0xFFFFFF, 0xFFFF"), {{0xFFFFFF, 0xFFFF}}},
		DirectiveCase{"ReservedStartMovesBack", incbin("0x454F46, 0x10"), {{0x454F45, 0x11}}},
		DirectiveCase{"ReservedStartGrowsToFull", incbin("0x454F46, 0xFFFE"), {{0x454F45, 0xFFFF}}},
		DirectiveCase{"ReservedStartSpills", incbin("0x454F46, 0xFFFF"), {{0x454F45, 0xFFFF}, {0x464F44, 1}}},
		DirectiveCase{"EndsAtReserved", incbin("0x454F40, 6"), {{0x454F40, 6}}},
		DirectiveCase{"OneByteBeforeReserved", incbin("0x454F45, 1"), {{0x454F45, 1}}},
		DirectiveCase{"LastPieceEndsAtReserved", incbin("0x434F48, 0x1FFFE"),
		              {{0x434F48, 0xFFFF}, {0x444F47, 0xFFFF}}},
		DirectiveCase{"CutShortOfReserved", incbin("0x434F48, 0x1FFFF"),
		              {{0x434F48, 0xFFFF}, {0x444F47, 0xFFFE}, {0x454F45, 2}}},
		DirectiveCase{"LongSpan", incbin("0x100000, 0x20000"),
		              {{0x100000, 0xFFFF}, {0x10FFFF, 0xFFFF}, {0x11FFFE, 2}}},
		DirectiveCase{"LongSpanFromCutPoint", incbin("0x444F47, 0x20000"),
		              {{0x444F47, 0xFFFE}, {0x454F45, 0xFFFF}, {0x464F44, 3}}},
		DirectiveCase{"CutAtLastOffset", incbin("0xFFFF00, 0x10000"), {{0xFFFF00, 0xFF}, {0xFFFFFF, 0xFF01}}},
		DirectiveCase{"ReachesLastEnd", incbin("0xFF0000, 0x1FFFE"),
		              {{0xFF0000, 0xFFFF}, {0xFFFFFF, 0xFFFF}}},
		DirectiveCase{"ExactlyOneRecord", incbin("0x1000, 0xFFFF"), {{0x1000, 0xFFFF}}},
		DirectiveCase{"OneByteMore", incbin("0x1000, 0x10000"), {{0x1000, 0xFFFF}, {0x10FFF, 1}}}),
	[](const ::testing::TestParamInfo<DirectiveCase>& info) { return std::string(info.param.name); });

// The include is scanned when its line is reached, so its hunk comes between those of the lines
// around it and not at the end.
TEST(SourceScan, IncludedHunksStandAtTheIncludeLine)
{
	ScanResult r = scan({{"t.s", incbin("0x10, 1") + "\t.include \"asm/inc/a.inc\"\n" + incbin("0x30, 1")},
	                     {"asm/inc/a.inc", incbin("0x20, 1")}});
	EXPECT_EQ(r.hunks, (Hunks{{0x10, 1}, {0x20, 1}, {0x30, 1}}));
}

// A lookup relative to the including file would turn the second include into data/data/c.inc,
// which does not exist, and the hunk would be missing.
TEST(SourceScan, IncludePathsAreRelativeToTheWorkingDirectory)
{
	ScanResult r = scan({{"t.s", ".include \"data/b.inc\"\n"},
	                     {"data/b.inc", ".include \"data/c.inc\"\n"},
	                     {"data/c.inc", incbin("0x20, 1")}});
	EXPECT_EQ(r.hunks, (Hunks{{0x20, 1}}));
}

// Hunks are not made unique per file, unlike the list of opened files, which names a file once.
TEST(SourceScan, FileIncludedTwiceGivesItsHunksTwice)
{
	ScanResult r = scan({{"t.s", ".include \"a.inc\"\n.include \"a.inc\"\n"}, {"a.inc", incbin("0x20, 1")}});
	EXPECT_EQ(r.hunks, (Hunks{{0x20, 1}, {0x20, 1}}));
}

TEST(SourceScan, IncludeLineIsNeverAnIncbin)
{
	// Wherever on the line the include stands, and whatever dots come first.
	for (const std::string& line : {".include \"a.inc\" " + incbin("0x10, 1"),
	                                std::string("\t.incbin \"baserom.gba\", 0x10, 1 @ .include \"a.inc\"\n"),
	                                std::string("a.b .inc .incl .include \"a.inc\" .incbin \"baserom.gba\", 0x10, 1\n")}) {
		// The included file is empty, so any hunk found could come only from the include line
		// itself.
		ScanResult r = scan({{"t.s", line}, {"a.inc", ""}});
		EXPECT_TRUE(r.hunks.empty()) << line;
	}
}

// The scan does not know comments: an include behind "@" is opened like any other, just as a
// directive there is read.
TEST(SourceScan, IncludeInACommentIsFollowed)
{
	ScanResult r = scan({{"t.s", "@ .include \"a.inc\"\n"}, {"a.inc", incbin("0x10, 1")}});
	EXPECT_EQ(r.hunks, (Hunks{{0x10, 1}}));
}

TEST(SourceScan, LongIncludePathIsServedWhole)
{
	// The path is 305 characters long, but is split by a slash so that each part stays within the
	// usual limit of 255 for a file name.
	std::string path = std::string(150, 'd') + "/" + std::string(150, 'f') + ".inc";
	ScanResult r = scan({{"t.s", ".include \"" + path + "\"\n"}, {path, incbin("0x10, 1")}});
	EXPECT_EQ(r.hunks, (Hunks{{0x10, 1}}));
}

// 257 hunks are one more than the helper's starting capacity of 256, so the list doubles once, to
// 512. Checking the first hunk shows that the old entries survived the growth, and the last one
// has offset 0x100 + 2 * 256 = 0x300.
TEST(SourceScan, ListGrowsByDoublingPast256)
{
	std::string source;
	for (int i = 0; i < 257; i++)
		source += incbin(std::to_string(0x100 + 2 * i) + ", 1");
	ScanResult r = scan({{"t.s", source}});
	EXPECT_EQ(r.count, 257u);
	EXPECT_EQ(r.capacity, 512u);
	EXPECT_EQ(r.hunks[256], (Span{0x300, 1}));
	EXPECT_EQ(r.hunks[0], (Span{0x100, 1}));
}

// The 600 inner hunks make the list double twice, from 256 to 512 to 1024, while the include is
// being scanned. The outer file's own hunk must then land behind them in the grown list, as number
// 601.
TEST(SourceScan, GrowthInsideAnIncludeReachesTheCaller)
{
	std::string inner;
	for (int i = 0; i < 600; i++)
		inner += incbin(std::to_string(0x1000 + i) + ", 1");
	ScanResult r = scan({{"t.s", ".include \"a.inc\"\n" + incbin("0x10, 1")}, {"a.inc", inner}});
	EXPECT_EQ(r.count, 601u);
	EXPECT_EQ(r.capacity, 1024u);
	EXPECT_EQ(r.hunks.back(), (Span{0x10, 1}));
}

// The second directive is cut into three pieces of 0xFFFF, 0xFFFF and 2 bytes, which makes four
// hunks with the first.
TEST(SourceScan, ListGrowsFromEmpty)
{
	ScanResult r = scan({{"t.s", incbin("0x10, 1") + incbin("0x20, 0x20000")}}, 0);
	EXPECT_EQ(r.count, 4u);
	EXPECT_EQ(r.capacity, HUNK_LIST_FIRST_CAPACITY);
	EXPECT_EQ(r.hunks, (Hunks{{0x10, 1}, {0x20, 0xFFFF}, {0x1001F, 0xFFFF}, {0x2001E, 2}}));
}

// --- include directories ---

struct LookupCase {
	const char* name;
	std::vector<std::string> candidates; // besides t.s; the k-th holds a span at 0x100 * (k + 1)
	std::string include;                 // as written in t.s
	// The include directories, in the order they are to be tried.
	std::vector<std::string> dirs;
	size_t scanned; // which candidate is scanned
};

// Each case writes its candidates with different offsets, so that a scan of the wrong one cannot
// pass.
class IncludeLookupTest : public ::testing::TestWithParam<LookupCase> {};

// The hunk tells which candidate was scanned; the list of opened files
// tells the path it was opened as.
TEST_P(IncludeLookupTest, OpensTheFirstCandidateThatIsAFile)
{
	const LookupCase& c = GetParam();
	std::map<std::string, std::string> files{{"t.s", ".include \"" + c.include + "\"\n"}};
	for (size_t k = 0; k < c.candidates.size(); k++)
		files[c.candidates[k]] = incbin(std::to_string(0x100 * (k + 1)) + ", 1");
	files["dir.inc/x"] = ""; // a directory where a candidate may be looked for
	std::vector<std::string> opened;
	ScanResult r = scan(files, 256, c.dirs, &opened);
	// The whole list is compared, so a candidate that was tried and not found must leave no entry.
	EXPECT_EQ(opened, (std::vector<std::string>{"t.s", c.candidates[c.scanned]}));
	EXPECT_EQ(r.hunks, (Hunks{{uint32_t(0x100 * (c.scanned + 1)), 1}}));
}

// The number at the end is an index into the candidates, not into the directories: with "a", "b"
// and "c" to search, b/m.inc is found first although it is listed second, hence 1. In
// DirectoryIsPassedOver the working directory and "." both lead to the directory dir.inc, so the
// search has to go on to "b".
INSTANTIATE_TEST_SUITE_P(
	Order, IncludeLookupTest,
	::testing::Values(
		LookupCase{"WorkingDirectoryFirst", {"m.inc", "sound/m.inc"}, "m.inc", {"sound"}, 0},
		LookupCase{"ThenEachDirectoryInOrder", {"c/m.inc", "b/m.inc"}, "m.inc", {"a", "b", "c"}, 1},
		LookupCase{"TrailingSlashIsNotDoubled", {"inc/m.inc"}, "m.inc", {"inc/"}, 0},
		LookupCase{"PathBelowADirectory", {"include/sub/m.inc"}, "sub/m.inc", {"include"}, 0},
		LookupCase{"DirectoryIsPassedOver", {"b/dir.inc"}, "dir.inc", {".", "b"}, 0},
		LookupCase{"EmptyDirectoryIsPassedOver", {"b/m.inc"}, "m.inc", {"", "b"}, 0}),
	[](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// a.inc is found in sound and opens c.inc before t.s goes on to b.inc. The second c.inc, under
// b.inc, and the second a.inc add nothing to the list.
TEST(SourceScan, IncludedFilesAreListedOnceInTheOrderFirstOpened)
{
	std::vector<std::string> opened;
	scan({{"t.s", ".include \"a.inc\"\n.include \"b.inc\"\n.include \"a.inc\"\n"},
	      {"sound/a.inc", ".include \"c.inc\"\n"},
	      {"b.inc", ".include \"c.inc\"\n"},
	      {"sound/c.inc", incbin("0x10, 1")}},
	     256, {"sound"}, &opened);
	EXPECT_EQ(opened, (std::vector<std::string>{"t.s", "sound/a.inc", "sound/c.inc", "b.inc"}));
}

TEST(SourceScan, NestingUpToTheLimitIsScanned)
{
	// t.s is the first open file; n199.inc the 200th, which includes nothing.
	std::map<std::string, std::string> files{{"t.s", ".include \"n1.inc\"\n"}};
	// Each file includes the next, and the last one holds the directive instead. Its hunk is found
	// only if the whole chain could be open at once.
	for (int i = 1; i < INCLUDE_MAX_OPEN; i++) {
		std::string next = i + 1 < INCLUDE_MAX_OPEN ? ".include \"n" + std::to_string(i + 1) + ".inc\"\n"
		                                             : incbin("0x10, 1");
		files["n" + std::to_string(i) + ".inc"] = next;
	}
	EXPECT_EQ(scan(files).hunks, (Hunks{{0x10, 1}}));
}

// The hunks must come out the same whether or not the spans are kept; only the list of spans may
// differ.
TEST(SourceScan, SpansAreKeptWithTheirPlaceWhenAskedFor)
{
	InScratchDir here;
	writeFile("t.s", incbin("0x454F46, 2") + "\t.include \"a.inc\"\n" + incbin("0x0, 0x30, 0x10"));
	writeFile("a.inc", "\n" + incbin("0x20000, 0x20000"));
	writeFile("u.s", incbin("0x10, 1"));
	for (bool keep : {false, true}) {
		ScanState state;
		state.keepSpans = keep;
		// The script is noted first and so takes index 0. The files scanned after it get 1 for
		// t.s, 2 for a.inc and 3 for u.s, the numbers that the expected spans use.
		noteSource(state.opened, "ld_script.txt");
		getIncbinsFromFile(state, "t.s");
		getIncbinsFromFile(state, "u.s");
		// One hunk for the reserved offset moved back, three for the 0x20000 bytes in a.inc, one
		// for the last line of t.s and one for u.s.
		EXPECT_EQ(state.hunks.count, 6u);
		EXPECT_EQ(state.opened.paths, (std::vector<std::string>{"ld_script.txt", "t.s", "a.inc", "u.s"}));
		std::vector<std::vector<uint64_t>> spans;
		for (const ScanSpan& s : state.spans)
			spans.push_back({s.offset, s.size, s.file, uint64_t(s.line), s.source});
		// As written: the reserved offset is not moved back, nor the span cut.
		std::vector<std::vector<uint64_t>> expected{
			{0x454F46, 2, 1, 1, 1}, {0x20000, 0x20000, 2, 2, 1}, {0x30, 0x10, 1, 3, 1}, {0x10, 1, 3, 1, 3}};
		EXPECT_EQ(spans, keep ? expected : std::vector<std::vector<uint64_t>>{});
		releaseScan(state);
	}
}

} // namespace
