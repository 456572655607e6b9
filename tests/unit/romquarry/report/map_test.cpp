// The ROM map, parsed as XML by the check script: the cells and colours
// where the spans are, the legend's figures, the title, the size bound.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_report.h"
#include "report_fixture.h"
#include "romquarry/report/figures.h"
#include "romquarry/report/map.h"
#include "support.h"

namespace {

// What the check script reads out of the map at `path`.
std::string mapContents(const std::string& path)
{
	RunResult result = runReportCheck({"svg", path});
	EXPECT_EQ(result.status, 0) << result.out << result.err;
	return result.out;
}

std::string writeMap(const ReportInput& input, const std::string& path)
{
	FILE* file = fopen(path.c_str(), "wb");
	EXPECT_TRUE(writeRomMap(input, reportFigures(input), file));
	fclose(file);
	return readFile(path);
}

TEST(RomMap, CellsColoursLegendAndTitleByHand)
{
	SKIP_WITHOUT_PYTHON();
	ScratchDir dir;
	writeMap(fixture(), dir / "map.svg");
	EXPECT_EQ(mapContents(dir / "map.svg"),
	          handMap("140 64 #4e79a7 0x08000000-0x08000FFF (offset 0x000000-0x000FFF): 4096 of 4096 bytes | data/maps.s\n"
	                  "152 64 #91acc8 0x08001000-0x08001FFF (offset 0x001000-0x001FFF): 2048 of 4096 bytes | data/maps.s\n"));
}

TEST(RomMap, EmptyRunDrawsThePlainCells)
{
	SKIP_WITHOUT_PYTHON();
	const std::vector<std::string> names = {"ld_script.txt", "baserom.gba"};
	const std::vector<ReportSpan> spans;
	ScratchDir dir;
	struct Case {
		uint64_t romSize;
		const char* grid; // the plain cells under the map, or "" for none
	};
	for (const Case& c : {Case{0x10000 + 1, "width=\"204\" height=\"12\""}, // 17 cells in one row
	                      Case{0x40000, "width=\"768\" height=\"12\""},     // one full row
	                      Case{0, ""}}) {
		std::string svg = writeMap(ReportInput{"baserom.gba", c.romSize, &names, &spans, 0}, dir / "map.svg");
		EXPECT_EQ(mapContents(dir / "map.svg"), "title: baserom.gba: 0.00% still from the base ROM (0 of " +
		                                            std::to_string(c.romSize) +
		                                            " bytes)\n"
		                                            "legend: #ececec not from the base ROM\n");
		EXPECT_EQ(svg.find("url(#plain)") != std::string::npos, *c.grid != '\0') << c.romSize;
		EXPECT_NE(svg.find(c.grid), std::string::npos) << c.romSize;
	}
}

// Every cell taken by twelve sources whose names XML makes longer, more
// folders than colours, and a long name for the ROM; the larger ROM has
// longer addresses and counts.
TEST(RomMap, StaysWithinOneMiB)
{
	SKIP_WITHOUT_PYTHON();
	for (uint64_t romSize : {uint64_t(16) << 20, uint64_t(1) << 40}) {
		uint64_t cellSize = romSize >> 12;
		std::vector<std::string> names;
		std::vector<ReportSpan> spans;
		for (uint32_t s = 0; s < 12; s++) {
			names.push_back(std::string(1, char('a' + s)) + "&<\xC3\xA9/" + std::string(200, '&') + ".s");
			for (uint64_t cell = 0; cell < 4096; cell++)
				spans.push_back({cell * cellSize + s * 16, 16, s, int32_t(cell + 1), s});
		}
		std::string romPath = std::string(300, '&');
		ScratchDir dir;
		std::string svg = writeMap(ReportInput{romPath.c_str(), romSize, &names, &spans, 1}, dir / "map.svg");
		EXPECT_LE(svg.size(), size_t(1) << 20) << romSize;
		std::string contents = mapContents(dir / "map.svg");
		EXPECT_NE(contents.find("legend: #8c8c8c 3 more folders: 196608 bytes, "), std::string::npos);
		EXPECT_NE(contents.find("\n140 64 #"), std::string::npos);
		EXPECT_NE(contents.find(" of " + std::to_string(cellSize) + " bytes | \xE2\x80\xA6&&&"), std::string::npos);
		EXPECT_NE(contents.find("&&&.s | and 11 more\n"), std::string::npos);
	}
}

} // namespace
