// romsplice's two ways of writing the image give the same bytes: over a
// replaced OUT, the kernel copies the ROM and only what shows of the records
// is written over it; into a pipe (and in the portable build, everywhere)
// the image is patched in memory. Patches with records that overlap, runs,
// and more records than are sorted out, each written every way.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

struct Record {
	uint32_t offset;
	uint32_t length;
	int value; // -1: data, taken from a pattern that differs per record; else a run
};

std::string encode(const std::vector<Record>& records, std::string& image)
{
	std::string patch = "PATCH";
	for (size_t i = 0; i < records.size(); i++) {
		const Record& r = records[i];
		if (r.value >= 0) {
			patch += recordHeader(r.offset, 0) + char(r.length >> 8) + char(r.length) + char(r.value);
			image.replace(r.offset, r.length, r.length, char(r.value));
			continue;
		}
		std::string data(r.length, '\0');
		for (uint32_t j = 0; j < r.length; j++)
			data[j] = char(0x80 + i * 13 + j);
		patch += recordHeader(r.offset, r.length) + data;
		image.replace(r.offset, r.length, data);
	}
	return patch + "EOF";
}

struct PatchCase {
	const char* name;
	std::vector<Record> records;
};

class WritePaths : public ::testing::TestWithParam<PatchCase> {};

TEST_P(WritePaths, EveryWayGivesTheSameImage)
{
	const uint64_t SIZE = 0x30000;
	ScratchDir dir;
	std::string rom = romBytes(SIZE), expected = rom;
	std::string patch = encode(GetParam().records, expected);
	writeFile(dir / "rom.gba", rom);
	writeFile(dir / "patch.ips", patch);

	// A new OUT, then over an old one.
	EXPECT_EQ(run(ROMSPLICE, {"rom.gba", "patch.ips", "out.gba"}, dir.path).status, 0);
	EXPECT_EQ(readFile(dir / "out.gba"), expected);
	writeFile(dir / "out.gba", std::string(SIZE * 2, 'o'));
	EXPECT_EQ(run(ROMSPLICE, {"rom.gba", "patch.ips", "out.gba"}, dir.path).status, 0);
	EXPECT_EQ(readFile(dir / "out.gba"), expected);
	// In memory, into a pipe.
	RunResult piped = runWithStdout(ROMSPLICE, {"rom.gba", "patch.ips", "/dev/stdout"}, dir.path, STDOUT_PIPE);
	EXPECT_EQ(piped.status, 0);
	EXPECT_TRUE(piped.out == expected) << "the image through a pipe differs";
	// OUT is the ROM itself: the copy is made from the old file.
	EXPECT_EQ(run(ROMSPLICE, {"rom.gba", "patch.ips", "rom.gba"}, dir.path).status, 0);
	EXPECT_EQ(readFile(dir / "rom.gba"), expected);
}

std::vector<Record> manyRecords()
{
	// More records than are sorted out; one byte each, overlapping ones
	// between them, so the order still matters.
	std::vector<Record> records;
	for (uint32_t i = 0; i < 70000; i++)
		records.push_back(Record{(i * 7919) % 0x2FFF0, 1 + i % 3, i % 5 == 0 ? int(i % 256) : -1});
	return records;
}

INSTANTIATE_TEST_SUITE_P(
	Cases, WritePaths,
	::testing::Values(PatchCase{"None", {}},
	                  PatchCase{"Apart", {{0x10, 4, -1}, {0x100, 8, -1}, {0x2FFFF, 1, -1}}},
	                  PatchCase{"OutOfOrder", {{0x2000, 0x100, -1}, {0x10, 0x10, -1}, {0x1000, 0x20, -1}}},
	                  PatchCase{"LaterWinsWhereTheyOverlap", {{0x100, 0x40, -1}, {0x120, 0x40, -1}}},
	                  PatchCase{"EarlierShowsAroundALaterOne", {{0x100, 0x100, -1}, {0x140, 0x10, -1}}},
	                  PatchCase{"LaterCoversAnEarlierOne", {{0x140, 0x10, -1}, {0x100, 0x100, -1}}},
	                  PatchCase{"SameOffsetTwice", {{0x100, 0x20, -1}, {0x100, 0x10, -1}}},
	                  PatchCase{"Adjoining", {{0x100, 0x10, -1}, {0x110, 0x10, -1}, {0xF0, 0x10, -1}}},
	                  PatchCase{"RunOverData", {{0x100, 0x100, -1}, {0x180, 0x40, 0xEE}}},
	                  PatchCase{"DataOverRun", {{0x100, 0x100, 0x11}, {0x180, 0x40, -1}}},
	                  PatchCase{"RunsOfDifferentValuesAdjoining", {{0x100, 0x10, 1}, {0x110, 0x10, 2}, {0x120, 0x10, 1}}},
	                  PatchCase{"LongRunsAndAnEmptyOne", {{0, 0xFFFF, 0x5A}, {0xFFFF, 0xFFFF, 0x5A}, {0x200, 0, 0x77}}},
	                  PatchCase{"FullRecordsEndToEnd", {{0, 0xFFFF, -1}, {0xFFFF, 0xFFFF, -1}, {0x1FFFE, 0xFFFF, -1}}},
	                  PatchCase{"MoreThanAreSortedOut", manyRecords()}),
	[](const ::testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

} // namespace
