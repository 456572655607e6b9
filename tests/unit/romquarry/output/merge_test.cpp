/*
 * Checks how lists of hunks, each an offset and a size, are joined into patch records under the
 * limits of IPS and IPS32. Apart from the comparator's test, every test sends its list through
 * runOn, which applies one merge step in place and returns what the list then holds, in order.
 * Tables of MergeCase give exact results for joining sorted hunks and for uniting overlapping
 * ones. Random tests with fixed seeds compare the bytes covered before and after a merge and put
 * the result to recordRuleViolation.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/output/merge.h"
#include "support.h"

namespace {

using Hunks = std::vector<Span>;

// Works on a copy, so the caller's hunks stay as they were and can be run again, as UnitedTest
// does with them reversed.
Hunks runOn(void (*step)(HunkList&), const Hunks& input, const IpsFormat& format = IPS_FORMAT)
{
	std::vector<Hunk> storage;
	for (const Span& s : input)
		storage.push_back({s.first, s.second});
	// Count and capacity both start at the input's length, so a step has no spare room; the check
	// after it demands that the capacity is still the same.
	HunkList list{storage.data(), storage.size(), storage.size(), &format};
	step(list);
	EXPECT_EQ(list.capacity, input.size());
	// Read through list.hunks up to the new count, since a step may leave fewer hunks than it was
	// given.
	Hunks out;
	for (uint64_t i = 0; i < list.count; i++)
		out.push_back({list.hunks[i].offset, list.hunks[i].size});
	return out;
}

// Results are compared whole, so the order of `merged` counts as well as its hunks. UnitedTest
// uses the same struct, though its `sorted` need not be in order.
struct MergeCase {
	// Becomes part of the test's name in GoogleTest, so it has to be unique within its table and
	// made of letters and digits.
	const char* name;
	Hunks sorted; // as the sort leaves them
	Hunks merged;
};

class JoinTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(JoinTest, JoinsSortedHunks)
{
	EXPECT_EQ(runOn(joinTouchingHunks, GetParam().sorted), GetParam().merged);
}

// `n` hunks of `size` bytes, each starting where the one before ends. With 300 of 0x100 bytes the
// total is 0x12C00, which makes one full record of 0xFFFF and a rest of 0x2C01.
Hunks touching(uint32_t start, int n, uint64_t size)
{
	Hunks h;
	for (int i = 0; i < n; i++)
		h.push_back({uint32_t(start + i * size), size});
	return h;
}

// A record holds at most 0xFFFF bytes: in SumCut 0x8000 + 0x8000 is one too many, so a 1-byte rest
// starts at 0x1000 + 0xFFFF = 0x10FFF. A rest may not start at 0x454F46: in CutShortOfReserved
// 0x444F47 + 0xFFFF would land there, so the first record stops at 0xFFFE and the rest has 2
// bytes. Nor may it start past 0xFFFFFF: in CutAtLastOffset the first record stops at 0x7FFF and
// the rest has 0x100 + 0xFFFF - 0x7FFF = 0x8100. Hunks that overlap or repeat do not touch, and
// stay apart.
INSTANTIATE_TEST_SUITE_P(
	Cases, JoinTest,
	::testing::Values(
		MergeCase{"Single", {{0x123456, 0x800}}, {{0x123456, 0x800}}},
		MergeCase{"Touching", {{0x1000, 0x10}, {0x1010, 0x20}}, {{0x1000, 0x30}}},
		MergeCase{"SumExactlyFull", {{0x1000, 0x8000}, {0x9000, 0x7FFF}}, {{0x1000, 0xFFFF}}},
		MergeCase{"SumCut", {{0x1000, 0x8000}, {0x9000, 0x8000}}, {{0x1000, 0xFFFF}, {0x10FFF, 1}}},
		MergeCase{"RestGrows", {{0x100000, 0x8000}, {0x108000, 0x8000}, {0x110000, 0x8000}},
		          {{0x100000, 0xFFFF}, {0x10FFFF, 0x8001}}},
		MergeCase{"ThreeHundredSmall", touching(0x2000, 300, 0x100), {{0x2000, 0xFFFF}, {0x11FFF, 0x2C01}}},
		MergeCase{"FullNotGrown", {{0x1000, 0xFFFF}, {0x10FFF, 0x10}}, {{0x1000, 0xFFFF}, {0x10FFF, 0x10}}},
		MergeCase{"FullCutAgain", {{0x444F40, 0x7}, {0x444F47, 0xFFFF}}, {{0x444F40, 0xFFFF}, {0x454F3F, 0x7}}},
		MergeCase{"FullsThenSmall",
		          {{0x100000, 0xFFFF}, {0x10FFFF, 0xFFFF}, {0x11FFFE, 0x2}, {0x120000, 0x10}},
		          {{0x100000, 0xFFFF}, {0x10FFFF, 0xFFFF}, {0x11FFFE, 0x12}}},
		MergeCase{"Gap", {{0x1000, 0x10}, {0x1011, 0x20}}, {{0x1000, 0x10}, {0x1011, 0x20}}},
		MergeCase{"Overlap", {{0x1000, 0x20}, {0x1010, 0x20}}, {{0x1000, 0x20}, {0x1010, 0x20}}},
		MergeCase{"Repeated", {{0x1000, 0x10}, {0x1000, 0x10}}, {{0x1000, 0x10}, {0x1000, 0x10}}},
		MergeCase{"AcrossReserved", {{0x454000, 0x800}, {0x454800, 0x800}, {0x455000, 0x100}},
		          {{0x454000, 0x1100}}},
		MergeCase{"CutShortOfReserved", {{0x444F47, 0x8000}, {0x44CF47, 0x8000}},
		          {{0x444F47, 0xFFFE}, {0x454F45, 0x2}}},
		MergeCase{"RestAfterReservedGrows", {{0x444F47, 0x8000}, {0x44CF47, 0x8000}, {0x454F47, 0x10}},
		          {{0x444F47, 0xFFFE}, {0x454F45, 0x12}}},
		MergeCase{"ReservedPairKept", {{0x444F47, 0xFFFE}, {0x454F45, 0x1}}, {{0x444F47, 0xFFFE}, {0x454F45, 0x1}}},
		MergeCase{"AlmostFullJoins", {{0x1000, 0xFFFE}, {0x10FFE, 0x1}}, {{0x1000, 0xFFFF}}},
		MergeCase{"CutThenRepeat", {{0x1000, 0x8000}, {0x9000, 0x8000}, {0x9000, 0x8000}},
		          {{0x1000, 0xFFFF}, {0x10FFF, 0x1}, {0x9000, 0x8000}}},
		MergeCase{"ShortCopyFirst", {{0x1000, 0x10}, {0x1000, 0x20}, {0x1020, 0x10}},
		          {{0x1000, 0x10}, {0x1000, 0x30}}},
		MergeCase{"LongCopyFirst", {{0x1000, 0x20}, {0x1000, 0x10}, {0x1020, 0x10}},
		          {{0x1000, 0x20}, {0x1000, 0x10}, {0x1020, 0x10}}},
		MergeCase{"CutAtLastOffset", {{0xFF8000, 0x100}, {0xFF8100, 0xFFFF}},
		          {{0xFF8000, 0x7FFF}, {0xFFFFFF, 0x8100}}}),
	[](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The same rules with IPS32's limits: its reserved offset is 0x45454F45 + 1,
// its last offset 0xFFFFFFFF, and IPS's are ordinary offsets.
class Ips32JoinTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Ips32JoinTest, JoinsSortedHunks)
{
	EXPECT_EQ(runOn(joinTouchingHunks, GetParam().sorted, IPS32_FORMAT), GetParam().merged);
}

// Several inputs are those of the IPS table with other results: IpsCutNotMade fills its first
// record to 0xFFFF and lets the rest start at 0x454F46, and NoCutAtSixteenMiB lets one start at
// 0x1007FFF. UpToLastEnd has a hunk that ends past 32 bits, at 0x100007FFF.
INSTANTIATE_TEST_SUITE_P(
	Cases, Ips32JoinTest,
	::testing::Values(
		MergeCase{"AcrossSixteenMiB", {{0xFFF000, 0x1000}, {0x1000000, 0x1000}}, {{0xFFF000, 0x2000}}},
		MergeCase{"NoCutAtSixteenMiB", {{0xFF8000, 0x100}, {0xFF8100, 0xFFFF}}, {{0xFF8000, 0xFFFF}, {0x1007FFF, 0x100}}},
		MergeCase{"IpsPairJoins", {{0x444F47, 0xFFFE}, {0x454F45, 0x1}}, {{0x444F47, 0xFFFF}}},
		MergeCase{"IpsCutNotMade", {{0x444F47, 0x8000}, {0x44CF47, 0x8000}}, {{0x444F47, 0xFFFF}, {0x454F46, 0x1}}},
		MergeCase{"CutShortOfReserved", {{0x45444F47, 0x8000}, {0x4544CF47, 0x8000}},
		          {{0x45444F47, 0xFFFE}, {0x45454F45, 0x2}}},
		MergeCase{"ReservedPairKept", {{0x45444F47, 0xFFFE}, {0x45454F45, 0x1}},
		          {{0x45444F47, 0xFFFE}, {0x45454F45, 0x1}}},
		MergeCase{"AcrossReserved", {{0x45454000, 0x800}, {0x45454800, 0x800}, {0x45455000, 0x100}},
		          {{0x45454000, 0x1100}}},
		MergeCase{"CutAtLastOffset", {{0xFFFF8000, 0x100}, {0xFFFF8100, 0xFFFF}},
		          {{0xFFFF8000, 0x7FFF}, {0xFFFFFFFF, 0x8100}}},
		MergeCase{"UpToLastEnd", {{0xFFFF0000, 0xFFFF}, {0xFFFFFFFF, 0x8000}, {0x1000, 0x10}},
		          {{0xFFFF0000, 0xFFFF}, {0xFFFFFFFF, 0x8000}, {0x1000, 0x10}}}),
	[](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// How many of `hunks` cover each byte they cover, or with `once`, 1 for each;
// the byte in front of the reserved offset counts once either way (a rest
// that would start at that offset takes it in).
std::vector<int> timesCovered(const Hunks& hunks, bool once = false)
{
	uint64_t low = UINT64_MAX, high = 0;
	for (const Span& h : hunks) {
		low = std::min<uint64_t>(low, h.first);
		high = std::max<uint64_t>(high, h.first + h.second);
	}
	// One element more than there are bytes: the last is never reached by the loop below and holds
	// the start. Without it {0x10, 4} and {0x20, 4} would give equal vectors. An empty list gives
	// an empty vector.
	std::vector<int> times(hunks.empty() ? 0 : high - low + 1);
	if (!hunks.empty())
		times.back() = int(low); // where they start, so that two lists compare
	for (const Span& h : hunks)
		for (uint64_t b = h.first; b < h.first + h.second; b++) {
			int& t = times[b - low];
			t = once || b == 0x454F45 ? 1 : t + 1;
		}
	return times;
}

// --gas: the records of the union of the hunks, each byte once, in any
// order of the input.
class UnitedTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(UnitedTest, GivesEachByteOnce)
{
	Hunks input = GetParam().sorted;
	// Both orders must give the same records, so the result cannot hang on which of two hunks with
	// one offset came first.
	EXPECT_EQ(runOn(mergeHunksUnited, input), GetParam().merged);
	std::reverse(input.begin(), input.end());
	EXPECT_EQ(runOn(mergeHunksUnited, input), GetParam().merged);
}

// In RestAtReservedTakesTheByteInFront the union runs from 0x454F40 to 0x454F52. The rest would
// start at 0x454F46, so it starts one byte earlier and has 0xD bytes, and the byte at 0x454F45 is
// in both records. In RestPastLastOffsetKept the rest would start at 0x10000F0, which no IPS
// record can name, so the two hunks stay as they are, overlap included.
INSTANTIATE_TEST_SUITE_P(
	Cases, UnitedTest,
	::testing::Values(
		MergeCase{"Single", {{0x123456, 0x800}}, {{0x123456, 0x800}}},
		MergeCase{"Repeated", {{0x1000, 0x10}, {0x1000, 0x10}, {0x1000, 0x10}}, {{0x1000, 0x10}}},
		MergeCase{"Overlap", {{0x1000, 0x20}, {0x1010, 0x20}}, {{0x1000, 0x30}}},
		MergeCase{"Inside", {{0x1000, 0x40}, {0x1010, 0x10}, {0x1030, 0x10}}, {{0x1000, 0x40}}},
		MergeCase{"SameStartShortAndLong", {{0x1000, 0x10}, {0x1000, 0x20}, {0x1020, 0x10}}, {{0x1000, 0x30}}},
		MergeCase{"GapKept", {{0x1000, 0x10}, {0x1000, 0x10}, {0x1011, 0x20}}, {{0x1000, 0x10}, {0x1011, 0x20}}},
		MergeCase{"UnionCut", {{0x1000, 0xFFFF}, {0x8000, 0xFFFF}}, {{0x1000, 0xFFFF}, {0x10FFF, 0x7000}}},
		MergeCase{"RepeatedFull", {{0x1000, 0xFFFF}, {0x1000, 0xFFFF}}, {{0x1000, 0xFFFF}}},
		MergeCase{"RestAtReservedTakesTheByteInFront", {{0x454F40, 0x6}, {0x454F42, 0x10}},
		          {{0x454F40, 0x6}, {0x454F45, 0xD}}},
		MergeCase{"RestPastLastOffsetKept", {{0xFFFFF0, 0x100}, {0xFFFFF8, 0x100}},
		          {{0xFFFFF0, 0x100}, {0xFFFFF8, 0x100}}}),
	[](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(MergeHunksUnited, RandomListsCoverTheUnionOnceByTheRecordRules)
{
	std::mt19937 random(25);
	for (int round = 0; round < 300; round++) {
		Hunks input;
		uint32_t cursor = std::uniform_int_distribution<uint32_t>(0, 0xF00000)(random);
		// Every tenth round starts at or a little below 0x444F47, from where a full record ends at
		// the reserved offset, a place that random starts would seldom meet.
		if (round % 10 == 0)
			cursor = 0x444F47 - std::uniform_int_distribution<uint32_t>(0, 0x20000)(random);
		int n = std::uniform_int_distribution<int>(1, 60)(random);
		for (int i = 0; i < n; i++) {
			uint64_t size = std::uniform_int_distribution<uint64_t>(1, random() % 4 ? 0x3000 : 0xFFFF)(random);
			// No input hunk starts at the reserved offset itself, so a record found there would
			// come from the merge.
			if (cursor == 0x454F46)
				cursor--;
			// Keeps the whole union below the last offset, so that no rest has to start past it;
			// there the hunks are left overlapping and the coverage would not be 1. The first hunk
			// always fits, so the input is never empty.
			if (cursor + size > 0xFFFFFF)
				break;
			input.push_back({cursor, size});
			// Of eight kinds three touch, two overlap, two repeat the offset and one leaves a gap.
			// A gap can come out as 0, and half of a 1-byte size is 0, so these also give touching
			// and repeated hunks.
			int kind = int(random() % 8);
			cursor = kind < 3 ? uint32_t(cursor + size)                 // touching
			       : kind < 5 ? uint32_t(cursor + size / 2)             // overlapping
			       : kind < 7 ? cursor                                  // repeated
			                  : uint32_t(cursor + size + random() % 64); // gap
		}
		std::shuffle(input.begin(), input.end(), random);
		Hunks out = runOn(mergeHunksUnited, input);
		// The input is counted with `once`, the output is not: a byte that two output records
		// share shows up as 2 and fails.
		ASSERT_EQ(timesCovered(out), timesCovered(input, true)) << "round " << round;
		ASSERT_EQ(recordRuleViolation(out), "") << "round " << round;
	}
}

// The larger offset has the smaller size, so a comparison that looked at sizes would fail. Equal
// offsets compare as 0 whatever their sizes, which leaves their order open to the sort.
TEST(CmpBaserom, OrdersByUnsignedOffsetOnly)
{
	Hunk low{0x10, 0xFFFF}, high{0xFFFFFF, 1}, same{0x10, 1};
	EXPECT_EQ(cmp_baserom(&low, &high), -1);
	EXPECT_EQ(cmp_baserom(&high, &low), 1);
	EXPECT_EQ(cmp_baserom(&low, &same), 0);
}

TEST(MergeHunks, SortsBeforeJoining)
{
	EXPECT_EQ(runOn(mergeHunks, {{0x1010, 0x20}, {0x1000, 0x10}}), (Hunks{{0x1000, 0x30}}));
	Hunks shuffled = touching(0x2000, 300, 0x100);
	std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
	EXPECT_EQ(runOn(mergeHunks, shuffled), (Hunks{{0x2000, 0xFFFF}, {0x11FFF, 0x2C01}}));
}

// With the short copy first, the long one ends at 0x1020 and takes in the hunk there, giving 0x30
// bytes. With the long copy first, the short one ends at 0x1010, touches nothing, and all three
// stay. Both are accepted, as the comparator does not tell the copies apart.
TEST(MergeHunks, EqualOffsetsMayComeOutInEitherOrder)
{
	Hunks out = runOn(mergeHunks, {{0x1020, 0x10}, {0x1000, 0x20}, {0x1000, 0x10}});
	Hunks shortFirst{{0x1000, 0x10}, {0x1000, 0x30}};
	Hunks longFirst{{0x1000, 0x20}, {0x1000, 0x10}, {0x1020, 0x10}};
	EXPECT_TRUE(out == shortFirst || out == longFirst);
}

TEST(MergeHunks, RandomListsKeepCoverageAndRecordRules)
{
	std::mt19937 random(2026);
	for (int round = 0; round < 300; round++) {
		Hunks input;
		uint32_t cursor = std::uniform_int_distribution<uint32_t>(0, 0xFFFFFF)(random);
		if (round % 10 == 0)
			cursor = 0x444F47 - std::uniform_int_distribution<uint32_t>(0, 0x20000)(random);
		int n = std::uniform_int_distribution<int>(1, 60)(random);
		for (int i = 0; i < n; i++) {
			uint64_t size = std::uniform_int_distribution<uint64_t>(1, random() % 4 ? 0x3000 : 0xFFFF)(random);
			if (cursor == 0x454F46)
				cursor--;
			// 0x100FFFE is 0xFFFFFF + 0xFFFF, the end of a full record at the last offset. Unlike
			// the united test, this one lets hunks run past 0xFFFFFF.
			if (cursor > 0xFFFFFF || cursor + size > 0x100FFFE)
				break;
			input.push_back({cursor, size});
			int kind = int(random() % 8);
			cursor = kind < 5 ? uint32_t(cursor + size)                 // touching
			       : kind < 7 ? uint32_t(cursor + size / 2)             // overlapping
			                  : uint32_t(cursor + size + random() % 64); // gap
		}
		std::shuffle(input.begin(), input.end(), random);
		Hunks out = runOn(mergeHunks, input);
		// Input and output are counted the same way here, since mergeHunks keeps overlaps and
		// repeats rather than uniting them.
		ASSERT_EQ(coverageCounts(out), coverageCounts(input));
		ASSERT_EQ(recordRuleViolation(out), "") << "round " << round;
	}
}

TEST(MergeHunks, Ips32RandomListsKeepCoverageAndRecordRules)
{
	std::mt19937_64 random(32);
	// Starts just below the reserved offset's reach, near the last 32-bit offset, and around 16
	// MiB, where IPS would have to stop; the rounds take them in turn.
	const uint64_t starts[] = {0x45444F47 - 0x20000, 0xFFFFFFFF - 0x30000, 0xFF0000};
	for (int round = 0; round < 300; round++) {
		Hunks input;
		// 64 bits wide, so that a cursor past 0xFFFFFFFF is seen by the check below instead of
		// wrapping to a small offset; the cast to uint32_t after it then loses nothing.
		uint64_t cursor = starts[round % 3] + random() % 0x20000;
		int n = 1 + int(random() % 60);
		for (int i = 0; i < n; i++) {
			uint64_t size = 1 + random() % (random() % 4 ? 0x3000 : 0xFFFF);
			if (cursor == 0x45454F46)
				cursor--;
			if (cursor > 0xFFFFFFFF || cursor + size > 0x10000FFFE)
				break;
			input.push_back({uint32_t(cursor), size});
			int kind = int(random() % 8);
			cursor = kind < 5 ? cursor + size : kind < 7 ? cursor + size / 2 : cursor + size + random() % 64;
		}
		std::shuffle(input.begin(), input.end(), random);
		Hunks out = runOn(mergeHunks, input, IPS32_FORMAT);
		ASSERT_EQ(coverageCounts(out), coverageCounts(input));
		ASSERT_EQ(recordRuleViolation(out, IPS32_PATCH), "") << "round " << round;
	}
}

} // namespace
