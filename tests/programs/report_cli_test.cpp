// romquarry's report, its JSON form and the ROM map, as a user asks for
// them: a project laid out like the hand-worked run of report_fixture.h
// (the same figures, read from real sources), the outputs checked byte for
// byte, the JSON against its schema, the map parsed and drawn in a browser.
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "hand_report.h"
#include "scratch_project.h"
#include "support.h"
#include "texts.h"

namespace {

const std::string NO_HUNKS_START = firstLine(NO_HUNKS);

// Overlapping spans, spans in three folders, data/shared.inc read under two
// sources, a span that crosses from one cell of the map into the next, and
// graphics/tiles.inc included twice by one source.
struct ReportProject : ScratchProject {
	ReportProject()
	{
		writeRom(0x10000);
		writeFile(dir / "ld_script.txt", "  .rodata :\n  {\n"
		                                 "    data/maps.o(.rodata);\n"
		                                 "    data/text.o(.rodata);\n"
		                                 "    sound/songs/mus.o(.rodata);\n"
		                                 "    sound/songs/se.o(.rodata);\n"
		                                 "  }\n  gfx_data :\n  {\n"
		                                 "    graphics/title.o(gfx_data);\n"
		                                 "  }\n");
		writeFile(dir / "data/maps.s", "@ maps\n"
		                               "\t.include \"data/shared.inc\"\n"
		                               "\t.incbin \"baserom.gba\", 0x1000, 0x1000\n"
		                               "\t.incbin \"baserom.gba\", 0x1800, 0x1000\n");
		writeFile(dir / "data/shared.inc", "\t.incbin \"baserom.gba\", 0x4000, 0x100\n");
		writeFile(dir / "data/text.s", "\t.incbin \"baserom.gba\", 0x9000, 0x800\n"
		                               "\t.incbin \"baserom.gba\", 0xF000, 0x123\n");
		writeFile(dir / "sound/songs/mus.s", "\t.include \"data/shared.inc\"\n"
		                                     "\t.incbin \"baserom.gba\", 0x4100, 0x200\n");
		writeFile(dir / "sound/songs/se.s", "\t.incbin \"baserom.gba\", 0xC000, 0x300\n");
		writeFile(dir / "graphics/title.s", "\t.include \"graphics/tiles.inc\"\n"
		                                    "\t.include \"graphics/tiles.inc\"\n");
		writeFile(dir / "graphics/tiles.inc", "\t.incbin \"baserom.gba\", 0x8000, 0x2000\n");
	}
};

// The records of the patch: the two spans at 0x1000 and 0x1800 overlap and
// stay apart, shared.inc's span twice and the tiles twice likewise, the
// second 0x4000 record joins the span at 0x4100 that touches it. With
// --gas, the five records of their union: 0x1000-0x27FF, 0x4000-0x42FF,
// 0x8000-0x9FFF (which holds 0x9000-0x97FF), 0xC000 and 0xF000.
const std::string LARGEST_TEXT = "0x008000   8192  graphics/tiles.inc:1\n"
                                 "0x001000   4096  data/maps.s:3\n"
                                 "0x001800   4096  data/maps.s:4\n"
                                 "0x009000   2048  data/text.s:1\n"
                                 "0x00C000    768  sound/songs/se.s:1\n"
                                 "0x004100    512  sound/songs/mus.s:2\n"
                                 "0x00F000    291  data/text.s:2\n"
                                 "0x004000    256  data/shared.inc:1\n";
const std::string TEXT = handReportText(9, LARGEST_TEXT);

const std::string LARGEST_JSON =
	"    {\"file\": \"graphics/tiles.inc\", \"line\": 1, \"offset\": 32768, \"size\": 8192},\n"
	"    {\"file\": \"data/maps.s\", \"line\": 3, \"offset\": 4096, \"size\": 4096},\n"
	"    {\"file\": \"data/maps.s\", \"line\": 4, \"offset\": 6144, \"size\": 4096},\n"
	"    {\"file\": \"data/text.s\", \"line\": 1, \"offset\": 36864, \"size\": 2048},\n"
	"    {\"file\": \"sound/songs/se.s\", \"line\": 1, \"offset\": 49152, \"size\": 768},\n"
	"    {\"file\": \"sound/songs/mus.s\", \"line\": 2, \"offset\": 16640, \"size\": 512},\n"
	"    {\"file\": \"data/text.s\", \"line\": 2, \"offset\": 61440, \"size\": 291},\n"
	"    {\"file\": \"data/shared.inc\", \"line\": 1, \"offset\": 16384, \"size\": 256}\n";
const std::string JSON = handReportJson(9, LARGEST_JSON);

// The map as the check script reads it: each taken cell, then the legend.
const std::string MAP = handMap(
	"152 64 #4e79a7 0x08001000-0x08001FFF (offset 0x001000-0x001FFF): 4096 of 4096 bytes | data/maps.s\n"
	"164 64 #91acc8 0x08002000-0x08002FFF (offset 0x002000-0x002FFF): 2048 of 4096 bytes | data/maps.s\n");

TEST(ReportOutputs, EveryFigureInEveryForm)
{
	SKIP_WITHOUT_PYTHON();
	ReportProject p;
	RunResult r = p.run({"--report", "report.txt", "--report-json", "out/report.json", "--map", "map.svg"});
	EXPECT_EQ(r.status, 1); // out/ does not exist
	EXPECT_EQ(r.err, "unable to open file \"out/report.json\" for writing\n");
	EXPECT_FALSE(fileExists(p.dir / "baserom.ips"));
	EXPECT_FALSE(fileExists(p.dir / "report.txt"));

	std::filesystem::create_directory(p.dir / "out");
	r = p.run({"--report", "report.txt", "--report-json", "out/report.json", "--map", "map.svg"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(r.err, "");
	bool ok;
	EXPECT_EQ(readPatchRecords(readFile(p.dir / "baserom.ips"), ok).size(), 9u);
	EXPECT_EQ(readFile(p.dir / "report.txt"), TEXT);
	EXPECT_EQ(readFile(p.dir / "out/report.json"), JSON);
	EXPECT_EQ(reportChecked("json", p.dir / "out/report.json"), "ok\n");
	EXPECT_EQ(reportChecked("svg", p.dir / "map.svg"), MAP);
}

TEST(ReportOutputs, DashIsStandardOutputAndMessagesMoveToStandardError)
{
	ReportProject p;
	struct Case {
		std::vector<std::string> args;
		std::string out;
	};
	for (const Case& c : {Case{{"--report", "-"}, TEXT}, Case{{"--report-json", "-"}, JSON},
	                      Case{{"--report", "/dev/stdout"}, TEXT}}) {
		RunResult r = p.run(c.args);
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.out, c.out);
		EXPECT_EQ(r.err, QUARRY_SPLASH + CREATED);
	}
	RunResult r = runWithStdout(ROMQUARRY, {"--report", "-"}, p.dir.path, STDOUT_FULL);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err.substr(0, QUARRY_SPLASH.size()), QUARRY_SPLASH);
	EXPECT_NE(r.err.find("unable to write"), std::string::npos) << r.err;
}

TEST(ReportOutputs, WithTheDependencyFile)
{
	ReportProject p;
	RunResult r = p.run({"--MD", "deps.d", "--report", "report.txt", "--report-json", "report.json"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "report.txt"), TEXT);
	EXPECT_EQ(readFile(p.dir / "report.json"), JSON);
	EXPECT_EQ(readFile(p.dir / "deps.d").substr(0, 40), "baserom.ips: ld_script.txt baserom.gba \\");
}

// The same figures whichever reading finds the directives and whichever
// format the patch takes, beside the dependency file; but --gas gives the
// bytes that several directives name once, so its patch has fewer records.
TEST(ReportOutputs, WithEitherReadingAndEitherFormat)
{
	SKIP_WITHOUT_PYTHON();
	struct Case {
		std::vector<std::string> options;
		const PatchVariant* variant;
		uint64_t records;
	};
	for (const Case& c : {Case{{"--gas"}, &IPS_PATCH, 5}, Case{{"--ips32"}, &IPS32_PATCH, 9},
	                      Case{{"--gas", "--ips32", "--MD", "deps.d"}, &IPS32_PATCH, 5}}) {
		SCOPED_TRACE(c.options[0] + (c.options.size() > 1 ? " " + c.options[1] : ""));
		ReportProject p;
		std::vector<std::string> args = c.options;
		args.insert(args.end(), {"--report", "report.txt", "--report-json", "report.json", "--map", "map.svg"});
		RunResult r = p.run(args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
		EXPECT_EQ(r.err, "");
		bool ok;
		EXPECT_EQ(readPatchRecords(readFile(p.dir / "baserom.ips"), ok, *c.variant).size(), c.records);
		EXPECT_TRUE(ok);
		EXPECT_EQ(readFile(p.dir / "report.txt"), handReportText(int(c.records), LARGEST_TEXT));
		EXPECT_EQ(readFile(p.dir / "report.json"), handReportJson(int(c.records), LARGEST_JSON));
		EXPECT_EQ(reportChecked("json", p.dir / "report.json"), "ok\n");
		EXPECT_EQ(reportChecked("svg", p.dir / "map.svg"), MAP);
		if (c.options.size() > 2) {
			EXPECT_EQ(readFile(p.dir / "deps.d").substr(0, 40), "baserom.ips: ld_script.txt baserom.gba \\");
		}
	}
}

TEST(ReportOutputs, ReplacedNeverWrittenThroughALink)
{
	ReportProject p;
	writeFile(p.dir / "elsewhere.txt", "keep me");
	ASSERT_EQ(symlink("elsewhere.txt", (p.dir / "report.txt").c_str()), 0);
	RunResult r = p.run({"--report", "report.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "elsewhere.txt"), "keep me");
	EXPECT_EQ(readFile(p.dir / "report.txt"), TEXT);
	EXPECT_FALSE(std::filesystem::is_symlink(p.dir / "report.txt"));
}

TEST(ReportOutputs, ProjectWithoutBaseRomBytes)
{
	SKIP_WITHOUT_PYTHON();
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x10000));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	writeFile(dir / "data/t.s", "@ all of it disassembled\n");
	RunResult r = run(ROMQUARRY, {"--report", "-", "--report-json", "r.json", "--map", "map.svg"}, dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, "Base ROM       baserom.gba, 65536 bytes\n"
	                 "Still taken    0 bytes, 0.00% of the ROM\n"
	                 "Directives     0\n"
	                 "Patch records  0\n");
	EXPECT_EQ(r.err.substr(0, QUARRY_SPLASH.size() + NO_HUNKS_START.size()), QUARRY_SPLASH + NO_HUNKS_START);
	EXPECT_FALSE(fileExists(dir / "baserom.ips"));
	EXPECT_EQ(reportChecked("json", dir / "r.json"), "ok\n");
	EXPECT_NE(readFile(dir / "r.json").find("\"taken\": {\"bytes\": 0, \"percent\": 0.00"), std::string::npos);
	EXPECT_EQ(reportChecked("svg", dir / "map.svg"), "title: baserom.gba: 0.00% still from the base ROM (0 of 65536 bytes)\n"
	                                           "legend: #ececec not from the base ROM\n");
	EXPECT_NE(readFile(dir / "map.svg").find("fill=\"url(#plain)\""), std::string::npos);
}

// The README shows the example's report and docs/ holds its map: both as
// the program writes them, and the report fits a terminal 80 columns wide.
TEST(ReportOutputs, ExampleProjectAsTheReadmeShowsIt)
{
	ScratchDir dir;
	std::filesystem::copy(EXAMPLE_PROJECT, dir.path, std::filesystem::copy_options::recursive);
	writeFile(dir / "baserom.gba", romBytes(16 << 20));
	RunResult r = run(ROMQUARRY, {"-I", "sound", "--report", "-", "--map", "map.svg"}, dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	std::string readme = readFile(std::string(SOURCE_ROOT) + "/README.md");
	EXPECT_NE(readme.find("$ romquarry -I sound --report - --map map.svg 2>/dev/null\n" + r.out + "```\n"),
	          std::string::npos)
	    << r.out;
	EXPECT_TRUE(readFile(dir / "map.svg") == readFile(std::string(SOURCE_ROOT) + "/docs/example-map.svg"));
	for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
		EXPECT_LE(end - start, 80u) << r.out.substr(start, end - start);
}

// The map drawn by a browser: not blank, and the folders' colours where
// cells are taken whole.
TEST(ReportOutputs, MapRendersInAHeadlessBrowser)
{
	SKIP_WITHOUT_PYTHON();
	std::string browser = findOnPath("chromium");
	if (browser.empty())
		GTEST_SKIP() << "chromium is not installed: the map is not drawn";
	ReportProject p;
	ASSERT_EQ(p.run({"--map", "map.svg"}).status, 0);
	std::string svg = readFile(p.dir / "map.svg");
	size_t width = svg.find("width=\""), height = svg.find("height=\"");
	ASSERT_NE(height, std::string::npos);
	std::string size = svg.substr(width + 7, svg.find('"', width + 7) - width - 7) + "," +
	                   svg.substr(height + 8, svg.find('"', height + 8) - height - 8);
	RunResult shot = run(findOnPath("timeout"),
	                     {"120", browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
	                      "--user-data-dir=" + (p.dir / "profile"), "--screenshot=" + (p.dir / "map.png"),
	                      "--window-size=" + size, "file://" + (p.dir / "map.svg")},
	                     p.dir.path);
	ASSERT_EQ(shot.status, 0) << shot.err;
	RunResult colours = runReportCheck({"png", p.dir / "map.png", "#4e79a7", "#f28e2b", "#ececec"});
	ASSERT_EQ(colours.status, 0) << colours.out;
	// "size WxH colours N nonwhite M", then a count for each colour.
	unsigned w, h, distinct, nonwhite, blue, orange, plain;
	ASSERT_EQ(sscanf(colours.out.c_str(), "size %ux%u colours %u nonwhite %u #4e79a7 %u #f28e2b %u #ececec %u", &w, &h,
	                 &distinct, &nonwhite, &blue, &orange, &plain),
	          7)
	    << colours.out;
	EXPECT_GT(distinct, 8u);
	EXPECT_GT(nonwhite, w * h / 20);
	EXPECT_GE(blue, 2 * 121u); // a cell and its legend swatch
	EXPECT_GE(orange, 3 * 121u);
	EXPECT_GE(plain, 9 * 121u);
}

} // namespace
