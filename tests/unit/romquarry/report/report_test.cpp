// The report's figures, its text and JSON forms and the ROM map, on a small
// run whose every figure was worked out by hand.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_report.h"
#include "report_fixture.h"
#include "romquarry/report/escape.h"
#include "romquarry/report/figures.h"
#include "romquarry/report/json.h"
#include "romquarry/report/map.h"
#include "romquarry/report/map_cells.h"
#include "romquarry/report/text.h"
#include "romquarry/report/write_reports.h"
#include "support.h"

namespace {

// Two names, so 0 and 1 are the file numbers that a span may use with this list.
const std::vector<std::string> NO_NAMES = {"ld_script.txt", "baserom.gba"};
const std::vector<ReportSpan> NO_SPANS;

// Takes any of the report writers, as they share one signature, and returns what it wrote for
// figures worked out afresh from the input.
std::string written(bool (*writer)(const ReportInput&, const ReportFigures&, FILE*), const ReportInput& input)
{
	FILE* file = tmpfile();
	EXPECT_TRUE(writer(input, reportFigures(input), file));
	std::string text;
	// Besides going back to the start, this is needed between writing and reading on the same
	// stream.
	rewind(file);
	// An int, so that a byte 0xFF in the output is not taken for EOF.
	for (int c; (c = fgetc(file)) != EOF;)
		text += char(c);
	fclose(file);
	return text;
}

// Shares are whole hundredths of a percent. 2048 of 65536 is 312.5 hundredths and goes up to 313;
// 1 of 20000 is exactly half a hundredth and gives 1, while 1 of 20001 is just below half and
// gives 0. A total of 0 gives 0 and not a division by zero. The UINT64_MAX cases would fail if the
// bytes were simply multiplied by 10000 in 64 bits.
TEST(Report, SharesRoundHalfAwayFromZero)
{
	struct Case {
		uint64_t bytes, total;
		Hundredths share;
		const char* text;
	};
	for (const Case& c : {Case{2048, 0x10000, 313, "3.13"}, // exactly 3.125
	                      Case{1, 3, 3333, "33.33"}, Case{2, 3, 6667, "66.67"}, Case{1, 20000, 1, "0.01"},
	                      Case{1, 20001, 0, "0.00"}, Case{0, 0, 0, "0.00"}, Case{5, 5, 10000, "100.00"},
	                      Case{UINT64_MAX, UINT64_MAX, 10000, "100.00"},
	                      Case{UINT64_MAX / 2, UINT64_MAX, 5000, "50.00"}}) {
		EXPECT_EQ(shareOf(c.bytes, c.total), c.share) << c.bytes << " of " << c.total;
		EXPECT_EQ(formatShare(c.share), c.text);
	}
}

// Leading "./" parts are dropped, however many there are. A path with no folder left gives ".",
// and an absolute one gives "/".
TEST(Report, TopFolders)
{
	for (auto c : {std::make_pair("data/maps.s", "data"), std::make_pair("a/b/c.s", "a"),
	               std::make_pair("maps.s", "."), std::make_pair("./data/x.s", "data"),
	               std::make_pair("././x.s", "."), std::make_pair("/abs/x.s", "/")})
		EXPECT_EQ(topFolder(c.first), c.second) << c.first;
}

TEST(Report, FiguresByHand)
{
	ReportFigures figures = reportFigures(fixture());
	// 0x0000-0x17FF, 0x4000-0x42FF, 0x8000-0x9FFF, 0xC000-0xC2FF, 0xF000-0xF122.
	EXPECT_EQ(figures.taken.bytes, 6144u + 768 + 8192 + 768 + 291);
	// 16163 of 65536 bytes is 24.66 percent.
	EXPECT_EQ(figures.taken.percent, 2466u);
	// The fixture has ten spans but eight directives: the line repeated by .rept counts once, and
	// so does the include line read under two sources.
	EXPECT_EQ(figures.taken.directives, 8u);

	struct Expected {
		std::string path;
		uint64_t bytes;
		Hundredths percent;
		uint64_t directives;
	};
	// ASSERT is allowed here because the lambda returns nothing. It leaves only the lambda, before
	// the loop could index past the shorter list.
	auto check = [](const std::vector<ReportGroup>& groups, const std::vector<Expected>& expected) {
		ASSERT_EQ(groups.size(), expected.size());
		for (size_t i = 0; i < groups.size(); i++) {
			EXPECT_EQ(groups[i].path, expected[i].path);
			EXPECT_EQ(groups[i].tally.bytes, expected[i].bytes) << expected[i].path;
			EXPECT_EQ(groups[i].tally.percent, expected[i].percent) << expected[i].path;
			EXPECT_EQ(groups[i].tally.directives, expected[i].directives) << expected[i].path;
		}
	};
	// The folders add up to 18467 bytes, 2304 more than the total: the 2048 bytes of data/text.s
	// inside the span of graphics/title.s and the 256 of the shared include count in two folders
	// each. An include's bytes go to the source that read it, so data/shared.inc counts for sound
	// as well as for data.
	check(figures.folders, {{"data", 8739, 1333, 5}, {"graphics", 8192, 1250, 1}, {"sound", 1536, 234, 3}});
	// The include has no row of its own; its 256 bytes are in data/maps.s (6144 + 256) and in
	// sound/songs/mus.s (512 + 256). That makes the two sound sources equal at 768, and the tie is
	// settled by name.
	check(figures.sources, {{"graphics/title.s", 8192, 1250, 1},
	                        {"data/maps.s", 6400, 977, 3},
	                        {"data/text.s", 2339, 357, 2},
	                        {"sound/songs/mus.s", 768, 117, 2},
	                        {"sound/songs/se.s", 768, 117, 1}});

	std::vector<std::vector<uint64_t>> largest;
	for (const ReportLine& line : figures.largest)
		largest.push_back({line.file, uint64_t(line.line), line.offset, line.size});
	// Each row is file, line, offset and size, the largest first. Here the file is the one that
	// holds the line, so the include is listed under its own number, 6, and once only.
	EXPECT_EQ(largest, (std::vector<std::vector<uint64_t>>{{5, 2, 0x8000, 0x2000},
	                                                       {2, 3, 0x0000, 0x1000},
	                                                       {2, 4, 0x0800, 0x1000},
	                                                       {3, 5, 0x9000, 0x800},
	                                                       {7, 1, 0xC000, 0x300},
	                                                       {4, 7, 0x4100, 0x200},
	                                                       {3, 9, 0xF000, 0x123},
	                                                       {6, 1, 0x4000, 0x100}}));
}

TEST(Report, LargestKeepsTwentyLinesEachWithItsLargestSpan)
{
	std::vector<std::string> names = {"a.s"};
	std::vector<ReportSpan> spans;
	for (int32_t line = 1; line <= 25; line++) {
		spans.push_back({uint64_t(line) * 0x100, uint64_t(line), 0, line, 0});
		spans.push_back({uint64_t(line) * 0x100 + 0x80, uint64_t(line) + 1, 0, line, 0}); // the same line, larger
	}
	ReportFigures figures = reportFigures(ReportInput{"rom", 0x10000, &names, &spans, 0});
	ASSERT_EQ(figures.largest.size(), REPORT_LARGEST);
	for (size_t i = 0; i < REPORT_LARGEST; i++) {
		EXPECT_EQ(figures.largest[i].line, int32_t(25 - i));
		EXPECT_EQ(figures.largest[i].size, 26 - i);
		EXPECT_EQ(figures.largest[i].offset, (25 - i) * 0x100 + 0x80);
	}
}

// These are the rows of the largest list from FiguresByHand, in the same order, with offsets in
// hex and sizes in decimal: 0x123 bytes appear as 291.
TEST(Report, TextByHand)
{
	EXPECT_EQ(written(writeTextReport, fixture()), handReportText(6, "0x008000   8192  graphics/title.s:2\n"
	                                                                 "0x000000   4096  data/maps.s:3\n"
	                                                                 "0x000800   4096  data/maps.s:4\n"
	                                                                 "0x009000   2048  data/text.s:5\n"
	                                                                 "0x00C000    768  sound/songs/se.s:1\n"
	                                                                 "0x004100    512  sound/songs/mus.s:7\n"
	                                                                 "0x00F000    291  data/text.s:9\n"
	                                                                 "0x004000    256  data/shared.inc:1\n"));
}

// The same rows as in the text form, but with offsets in decimal as JSON has no hex numbers:
// 0x8000 becomes 32768.
TEST(Report, JsonByHand)
{
	EXPECT_EQ(written(writeJsonReport, fixture()),
	          handReportJson(
	              6, "    {\"file\": \"graphics/title.s\", \"line\": 2, \"offset\": 32768, \"size\": 8192},\n"
	                 "    {\"file\": \"data/maps.s\", \"line\": 3, \"offset\": 0, \"size\": 4096},\n"
	                 "    {\"file\": \"data/maps.s\", \"line\": 4, \"offset\": 2048, \"size\": 4096},\n"
	                 "    {\"file\": \"data/text.s\", \"line\": 5, \"offset\": 36864, \"size\": 2048},\n"
	                 "    {\"file\": \"sound/songs/se.s\", \"line\": 1, \"offset\": 49152, \"size\": 768},\n"
	                 "    {\"file\": \"sound/songs/mus.s\", \"line\": 7, \"offset\": 16640, \"size\": 512},\n"
	                 "    {\"file\": \"data/text.s\", \"line\": 9, \"offset\": 61440, \"size\": 291},\n"
	                 "    {\"file\": \"data/shared.inc\", \"line\": 1, \"offset\": 16384, \"size\": 256}\n"));
}

// With nothing taken, the text form ends after its four summary lines, while the JSON form keeps
// all its keys and gives empty arrays.
TEST(Report, EmptyRun)
{
	ReportInput input{"baserom.gba", ROM_SIZE, &NO_NAMES, &NO_SPANS, 0};
	EXPECT_EQ(written(writeTextReport, input), "Base ROM       baserom.gba, 65536 bytes\n"
	                                           "Still taken    0 bytes, 0.00% of the ROM\n"
	                                           "Directives     0\n"
	                                           "Patch records  0\n");
	EXPECT_EQ(written(writeJsonReport, input),
	          "{\n"
	          "  \"rom\": {\"path\": \"baserom.gba\", \"size\": 65536},\n"
	          "  \"taken\": {\"bytes\": 0, \"percent\": 0.00, \"directives\": 0, \"records\": 0},\n"
	          "  \"folders\": [],\n"
	          "  \"sources\": [],\n"
	          "  \"largest\": []\n"
	          "}\n");
}

TEST(Report, JsonMeetsItsSchema)
{
	SKIP_WITHOUT_PYTHON();
	// Names that would break the JSON if copied as they are: a quote, a backslash, a newline, a
	// byte that is not UTF-8 and a control character. The é is valid UTF-8.
	const std::vector<std::string> odd = {"q\"uote\\d/x.s", "new\nline/\xFF.s", "caf\xC3\xA9/t\x01.s"};
	const std::vector<ReportSpan> spans = {{0, 10, 0, 1, 0}, {100, 20, 1, 2, 1}, {200, 5, 2, 3, 2}};
	ScratchDir dir;
	// The second input also has a ROM size of 0, so its shares have a total of 0.
	for (const ReportInput& input : {fixture(), ReportInput{"baserom.gba", 0, &NO_NAMES, &NO_SPANS, 0},
	                                 ReportInput{"rom\"\\.gba", 3000, &odd, &spans, 3}}) {
		writeFile(dir / "report.json", written(writeJsonReport, input));
		RunResult check = runReportCheck({"json", dir / "report.json"});
		EXPECT_EQ(check.status, 0);
		EXPECT_EQ(check.out, "ok\n") << readFile(dir / "report.json");
	}
}

// The schema check itself, on reports that break it one way each.
TEST(Report, SchemaCheckCatchesBrokenReports)
{
	SKIP_WITHOUT_PYTHON();
	const std::string good = written(writeJsonReport, fixture());
	struct Case {
		std::string from, to;
	};
	ScratchDir dir;
	for (const Case& c : {Case{"\"percent\": 24.66", "\"percent\": 24.660"}, // three decimals
	                      Case{"\"percent\": 24.66", "\"percent\": 24.67"},  // not the share of the bytes
	                      Case{"\"records\": 6", "\"record\": 6"},           // a key missing
	                      Case{"\"size\": 65536}", "\"size\": \"65536\"}"},  // a string for a number
	                      Case{"\"line\": 2,", "\"line\": 0,"},              // no such line
	                      Case{"\"path\": \"data\", \"bytes\": 8739", "\"path\": \"data\", \"bytes\": 1"},
	                      Case{"\n}\n", "\n"}}) {                            // not JSON
		std::string broken = good;
		// Only the first match is replaced, which is enough to break the report. The ASSERT
		// catches a case whose text no longer occurs in the report; without it, the replace would
		// be given npos as its position.
		size_t at = broken.find(c.from);
		ASSERT_NE(at, std::string::npos) << c.from;
		broken.replace(at, c.from.size(), c.to);
		writeFile(dir / "report.json", broken);
		EXPECT_EQ(runReportCheck({"json", dir / "report.json"}).status, 1) << c.to;
	}
}

TEST(Report, SpanOfAnUnknownFileIsAFault)
{
	// The first span names a known file and the second file 5, while the list has two names; hence
	// "file 5 of 2" in the message.
	const std::vector<ReportSpan> spans = {{0x10, 4, 0, 1, 0}, {0x20, 4, 5, 1, 0}};
	// The statement runs in a child process, so the exit does not end the test program. The
	// pattern is matched against what the child wrote to stderr.
	EXPECT_EXIT(reportFigures(ReportInput{"baserom.gba", ROM_SIZE, &NO_NAMES, &spans, 1}),
	            ::testing::ExitedWithCode(1), "^internal error: a span names file 5 of 2\n$");
}

TEST(Report, FaultGivesUpTheOutputsOpenAlready)
{
	// The patch is open (as a temporary file) when the figures are worked
	// out; a fault there leaves nothing behind.
	ScratchDir dir;
	const std::vector<ReportSpan> spans = {{0x20, 4, 5, 1, 0}};
	std::string patch = dir / "baserom.ips", report = dir / "report.txt";
	// The outputs have to be planned before one can be opened. Only the first report gets a path,
	// and the fault comes from its figures, while the patch is open.
	auto writeWithPatchOpen = [&] {
		RunOutputs outputs;
		const char* reports[REPORT_KINDS] = {report.c_str(), nullptr, nullptr};
		planOutputs(outputs, patch.c_str(), nullptr, reports);
		openRunOutput(outputs, outputs.patch);
		writeReports(ReportInput{"baserom.gba", ROM_SIZE, &NO_NAMES, &spans, 1}, outputs);
	};
	EXPECT_EXIT(writeWithPatchOpen(), ::testing::ExitedWithCode(1), "^internal error: a span names file 5 of 2\n$");
	// Read by the parent after the child has ended. Exiting does not destroy local objects such as
	// `outputs`, so the temporary file must have been removed on the way out.
	EXPECT_EQ(listDir(dir.path), std::vector<std::string>{});
}

TEST(Report, WriteFailuresAreReported)
{
	for (auto writer : {writeTextReport, writeJsonReport, writeRomMap}) {
		// Linux's /dev/full can be opened like a normal file, but every write to it fails for lack
		// of space.
		FILE* full = fopen("/dev/full", "w");
		ASSERT_NE(full, nullptr);
		// Without a buffer the writes reach the device at once. Otherwise a short report could
		// wait in the buffer and fail only at a later flush. It must be set before anything is
		// written.
		setvbuf(full, nullptr, _IONBF, 0);
		EXPECT_FALSE(writer(fixture(), reportFigures(fixture()), full));
		fclose(full);
	}
}

TEST(ReportEscape, JsonStrings)
{
	for (auto c : {std::make_pair("plain/path.s", "\"plain/path.s\""), std::make_pair("a\"b\\c", "\"a\\\"b\\\\c\""),
	               std::make_pair("tab\there\n", "\"tab\\u0009here\\u000a\""),
	               std::make_pair("caf\xC3\xA9", "\"caf\xC3\xA9\""), std::make_pair("\xFF", "\"\\ufffd\""),
	               std::make_pair("\xC0\xAF", "\"\\ufffd\\ufffd\""), // overlong
	               std::make_pair("\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""), // a surrogate
	               std::make_pair("\xE2\x82", "\"\\ufffd\\ufffd\""),          // cut short
	               std::make_pair("\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"")})
		EXPECT_EQ(jsonString(c.first), c.second) << c.first;
}

// The limit counts bytes of the escaped result, including the three of the ellipsis, and the end
// of the text is what is kept. For "&&&&" and a limit of 8, the ellipsis leaves 5 bytes, just
// enough for one "&amp;". Characters that XML does not allow become U+FFFD.
TEST(ReportEscape, XmlText)
{
	struct Case {
		std::string text;
		size_t limit;
		std::string xml;
	};
	for (const Case& c : {Case{"a&b<c>\"d", 100, "a&amp;b&lt;c&gt;&quot;d"}, Case{"bell\x07", 100, "bell\xEF\xBF\xBD"},
	                      Case{"\xFF", 100, "\xEF\xBF\xBD"}, Case{"\xEF\xBF\xBF", 100, "\xEF\xBF\xBD"}, // U+FFFF
	                      Case{"abcdefghij", 10, "abcdefghij"}, Case{"abcdefghij", 6, "\xE2\x80\xA6hij"},
	                      Case{"&&&&", 8, "\xE2\x80\xA6&amp;"}, // never cut inside an escape
	                      Case{"xy\xC3\xA9\xC3\xA9", 5, "\xE2\x80\xA6\xC3\xA9"}}) { // nor inside a character
		std::string xml = xmlText(c.text, c.limit);
		EXPECT_EQ(xml, c.xml) << c.text;
		EXPECT_LE(xml.size(), c.limit);
	}
}

// Cells start at 4096 bytes and double until 4096 of them cover the ROM. 16 MiB just fits, one
// byte more needs cells of 8192, and 1 << 40 bytes need 1 << 28.
TEST(RomMap, CellSizes)
{
	const uint64_t MiB = 1 << 20;
	for (auto c : {std::make_pair(uint64_t(0), uint64_t(4096)), std::make_pair(uint64_t(1), uint64_t(4096)),
	               std::make_pair(16 * MiB, uint64_t(4096)), std::make_pair(16 * MiB + 1, uint64_t(8192)),
	               std::make_pair(32 * MiB, uint64_t(8192)), std::make_pair(32 * MiB + 1, uint64_t(16384)),
	               std::make_pair(uint64_t(1) << 40, uint64_t(1) << 28)})
		EXPECT_EQ(mapCellSize(c.first), c.second) << c.first;
}

TEST(RomMap, CellsByHand)
{
	ReportInput input = fixture();
	ReportFigures figures = reportFigures(input);
	std::vector<MapCell> cells = mapCells(input, figures, 4096);
	ASSERT_EQ(cells.size(), 16u);
	// folders: 0 data, 1 graphics, 2 sound; sources: 0 graphics/title.s,
	// 1 data/maps.s, 2 data/text.s, 3 sound/songs/mus.s, 4 sound/songs/se.s
	struct Expected {
		size_t cell;
		uint64_t taken;
		uint32_t folder;
		std::vector<uint32_t> sources;
	};
	// In cell 4 sound/songs/mus.s comes first with 768 bytes and data/maps.s second with 256, so
	// the cell belongs to sound. In cell 9 data/text.s lies inside the span of graphics/title.s,
	// so 4096 bytes are taken and not 6144.
	std::vector<Expected> expected = {{0, 4096, 0, {1}},  {1, 2048, 0, {1}},    {4, 768, 2, {3, 1}},
	                                  {8, 4096, 1, {0}},  {9, 4096, 1, {0, 2}}, {12, 768, 2, {4}},
	                                  {15, 291, 0, {2}}};
	size_t next = 0;
	for (size_t i = 0; i < cells.size(); i++) {
		// The expected cells have to be in ascending order, as `next` moves on only when its cell
		// is reached. All other cells must be empty.
		if (next < expected.size() && expected[next].cell == i) {
			const Expected& e = expected[next++];
			EXPECT_EQ(cells[i].taken, e.taken) << i;
			EXPECT_EQ(cells[i].folder, e.folder) << i;
			// Just the first sourceCount entries of the array are compared.
			EXPECT_EQ(std::vector<uint32_t>(cells[i].sources, cells[i].sources + cells[i].sourceCount), e.sources)
			    << i;
		} else {
			EXPECT_EQ(cells[i].taken, 0u) << i;
			EXPECT_EQ(cells[i].sourceCount, 0u) << i;
		}
	}
}

} // namespace
