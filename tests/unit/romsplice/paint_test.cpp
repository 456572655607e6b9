// What a patch shows, painted a window at a time: the later record wins
// where records overlap, every covered byte is marked, and windows of any
// size and place give the same image.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romsplice/paint.h"
#include "romsplice/patch.h"
#include "romsplice/window_index.h"
#include "support.h"

namespace {

struct In {
	uint32_t offset;
	uint32_t length;
	int run; // -1 for data (every byte of record i is 'a' + i), else the run's value
};

struct VisibleCase {
	const char* name;
	std::vector<In> records;
	// The first 32 bytes of the image, '.' where no record covers a byte.
	std::string shown;
};

std::string encode(const std::vector<In>& records)
{
	std::string bytes = "PATCH";
	for (size_t i = 0; i < records.size(); i++) {
		const In& r = records[i];
		if (r.run >= 0)
			bytes += recordHeader(r.offset, 0) + char(r.length >> 8) + char(r.length) + char(r.run);
		else
			bytes += recordHeader(r.offset, r.length) + std::string(r.length, char('a' + i));
	}
	return bytes + "EOF";
}

class Visible : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(Visible, EveryWindowShowsTheLaterRecord)
{
	const VisibleCase& c = GetParam();
	const uint64_t SIZE = 32;
	std::string bytes = encode(c.records);
	PatchBuffer patch{-1, reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), bytes.size(), 0};
	checkPatchRecords(patch, SIZE);
	uint64_t reach = 0;
	for (const In& r : c.records)
		reach = std::max<uint64_t>(reach, r.offset + r.length);
	EXPECT_EQ(patchReach(patch), reach);

	for (uint64_t windowSize : {1, 3, 8, 32}) {
		std::string image(SIZE, '.');
		std::vector<unsigned char> window(windowSize);
		std::vector<uint64_t> covered(coverageWords(windowSize));
		for (uint64_t start = 0; start < SIZE; start += windowSize) {
			memset(window.data(), '.', windowSize);
			std::fill(covered.begin(), covered.end(), 0);
			PatchWindow w{window.data(), covered.data(), start, windowSize};
			uint64_t first, last;
			paintWindow(patch, w, first, last);
			for (uint64_t i = 0; i < windowSize; i++) {
				EXPECT_EQ(isCovered(covered.data(), i), window[i] != '.') << c.name << " at " << start + i;
				bool inside = i >= first && i < last;
				EXPECT_TRUE(inside || !isCovered(covered.data(), i)) << "covered byte outside [first, last) at " << start + i;
				image[start + i] = char(window[i]);
			}
			if (first < last) {
				EXPECT_TRUE(isCovered(covered.data(), first) && isCovered(covered.data(), last - 1))
					<< "span not tight at " << start;
			}
		}
		EXPECT_EQ(image, c.shown) << "windows of " << windowSize;
	}
}

INSTANTIATE_TEST_SUITE_P(
	Cases, Visible,
	::testing::Values(
		VisibleCase{"None", {}, "................................"},
		VisibleCase{"Apart", {{2, 4, -1}, {20, 4, -1}}, "..aaaa..............bbbb........"},
		VisibleCase{"Unsorted", {{20, 4, -1}, {2, 4, -1}}, "..bbbb..............aaaa........"},
		VisibleCase{"LaterOverlapsTheEnd", {{2, 8, -1}, {6, 8, -1}}, "..aaaabbbbbbbb.................."},
		VisibleCase{"LaterOverlapsTheStart", {{6, 8, -1}, {2, 8, -1}}, "..bbbbbbbbaaaa.................."},
		VisibleCase{"EarlierAroundLater", {{2, 16, -1}, {6, 4, -1}}, "..aaaabbbbaaaaaaaa.............."},
		VisibleCase{"EarlierInsideLater", {{6, 4, -1}, {2, 16, -1}}, "..bbbbbbbbbbbbbbbb.............."},
		VisibleCase{"SameStartTheLaterWins", {{2, 8, -1}, {2, 4, -1}}, "..bbbbaaaa......................"},
		VisibleCase{"RunOverData", {{2, 8, -1}, {4, 2, 'R'}}, "..aaRRaaaa......................"},
		VisibleCase{"DataOverRun", {{2, 8, 'R'}, {4, 2, -1}}, "..RRbbRRRR......................"},
		VisibleCase{"EmptyRunShowsNothing", {{2, 4, -1}, {3, 0, 'R'}}, "..aaaa.........................."},
		VisibleCase{"ToTheLastByte", {{28, 4, -1}, {0, 1, 'R'}}, "R...........................aaaa"}),
	[](const ::testing::TestParamInfo<VisibleCase>& info) { return std::string(info.param.name); });

// Windows touched by more records than are painted latest first, and by
// about as many, show the later record too, with a bitmap or without.
TEST(Visible, ManyRecordsInOneWindow)
{
	const uint64_t SIZE = 64;
	for (size_t count : {LATEST_FIRST_RECORDS - 1, LATEST_FIRST_RECORDS, LATEST_FIRST_RECORDS + 1,
	                     3 * LATEST_FIRST_RECORDS}) {
		std::vector<In> records;
		std::string expected(SIZE, '.');
		for (size_t i = 0; i < count; i++) {
			// Runs for every fifth record, and where a data byte would be '.'.
			bool run = i % 5 == 0 || char('a' + i) == '.';
			In r{uint32_t(i * 7 % (SIZE - 4)), uint32_t(1 + i % 4), run ? int('0' + i % 200) : -1};
			records.push_back(r);
			for (uint32_t b = 0; b < r.length; b++)
				expected[r.offset + b] = r.run >= 0 ? char(r.run) : char('a' + i);
		}
		std::string bytes = encode(records);
		PatchBuffer patch{-1, reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), bytes.size(), 0};
		checkPatchRecords(patch, SIZE);
		for (bool withBitmap : {true, false}) {
			std::string window(SIZE, '.');
			std::vector<uint64_t> covered(coverageWords(SIZE));
			PatchWindow w{reinterpret_cast<unsigned char*>(&window[0]), withBitmap ? covered.data() : nullptr, 0, SIZE};
			uint64_t first, last;
			paintWindow(patch, w, first, last);
			EXPECT_EQ(window, expected) << count << " records, bitmap " << withBitmap;
			for (uint64_t i = 0; withBitmap && i < SIZE; i++)
				EXPECT_EQ(isCovered(covered.data(), i), expected[i] != '.') << count << " records at " << i;
		}
	}
}

// The index lists, for each window in turn, exactly the records that cover
// a byte of it, in file order, over several listings and past a window
// that holds more than it can; painted from it, each window is what
// paintWindow makes of the whole patch.
TEST(WindowIndex, ListsEachWindowsRecordsAndPaintsThemAsTheWholePatch)
{
	const uint64_t SIZE = 4096, WINDOW = 64;
	std::vector<In> records;
	uint32_t seed = 1;
	auto next = [&seed](uint32_t below) {
		seed = seed * 1103515245 + 12345;
		return (seed >> 8) % below;
	};
	// Records all over the image, many across window ends; then, in window
	// 10, more than the index holds; then more all over.
	for (size_t i = 0; i < 3 * INDEX_ENTRIES; i++) {
		bool crowded = i >= INDEX_ENTRIES && i < 2 * INDEX_ENTRIES + 10;
		uint32_t offset = crowded ? uint32_t(10 * WINDOW + next(WINDOW - 8)) : next(SIZE - 100);
		records.push_back(In{offset, 1 + next(crowded ? 8 : 90), i % 3 == 0 ? int('0' + i % 50) : -1});
	}
	std::string bytes = encode(records);
	PatchBuffer patch{-1, reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), bytes.size(), 0};
	checkPatchRecords(patch, SIZE);

	// Every record's position, in file order.
	std::vector<uint64_t> positions;
	PatchRecord record;
	for (uint64_t at = 5, here = at; nextPatchRecord(patch, at, record); here = at)
		positions.push_back(here);

	WindowIndex index;
	ASSERT_TRUE(newWindowIndex(index, patch, WINDOW, patchReach(patch)));
	EXPECT_EQ(index.windows, SIZE / WINDOW);
	size_t refused = 0;
	for (uint64_t w = 0; w < index.windows; w++) {
		std::vector<uint64_t> expected;
		for (size_t i = 0; i < records.size(); i++) {
			if (records[i].offset < (w + 1) * WINDOW && records[i].offset + records[i].length > w * WINDOW)
				expected.push_back(positions[i]);
		}
		const uint64_t* listed = nullptr;
		size_t count = 0;
		if (!windowRecords(index, patch, w, listed, count)) {
			EXPECT_GT(expected.size(), INDEX_ENTRIES) << "window " << w;
			refused++;
			continue;
		}
		ASSERT_EQ(std::vector<uint64_t>(listed, listed + count), expected) << "window " << w;
		for (bool withBitmap : {true, false}) {
			std::string whole(WINDOW, '.'), fromIndex(WINDOW, '.');
			std::vector<uint64_t> wholeCovered(coverageWords(WINDOW)), indexCovered(coverageWords(WINDOW));
			PatchWindow a{reinterpret_cast<unsigned char*>(&whole[0]), withBitmap ? wholeCovered.data() : nullptr,
			              w * WINDOW, WINDOW};
			PatchWindow b{reinterpret_cast<unsigned char*>(&fromIndex[0]),
			              withBitmap ? indexCovered.data() : nullptr, w * WINDOW, WINDOW};
			uint64_t firstA, lastA, firstB, lastB;
			paintWindow(patch, a, firstA, lastA);
			paintListed(patch, b, listed, count, firstB, lastB);
			EXPECT_EQ(fromIndex, whole) << "window " << w << ", bitmap " << withBitmap;
			EXPECT_EQ(indexCovered, wholeCovered) << "window " << w;
			EXPECT_EQ(firstB, firstA) << "window " << w;
			EXPECT_EQ(lastB, lastA) << "window " << w;
		}
	}
	EXPECT_EQ(refused, 1u);
	releaseWindowIndex(index);
}

TEST(Visible, RunEndsWhereTheBitChanges)
{
	// Across word boundaries, with changes at every place within a word.
	const uint64_t SIZE = 200;
	for (uint64_t change = 0; change < SIZE; change += 7) {
		std::vector<uint64_t> covered(coverageWords(SIZE), 0);
		for (uint64_t i = 0; i < change; i++)
			covered[i / 64] |= uint64_t(1) << (i % 64);
		EXPECT_EQ(runEnd(covered.data(), 0, SIZE, true), change);
		EXPECT_EQ(runEnd(covered.data(), change, SIZE, false), SIZE);
		EXPECT_EQ(runEnd(covered.data(), 0, change / 2, true), change / 2) << "looked past the limit";
		if (change > 0) {
			EXPECT_EQ(runEnd(covered.data(), change - 1, SIZE, true), change);
		}
	}
}

} // namespace
