// Which bytes of each record show in the patched image.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romsplice/patch.h"
#include "romsplice/visible.h"
#include "support.h"

namespace {

struct In {
	uint32_t offset;
	uint32_t length;
	int run; // -1 for data, else the run's value
};

// A piece as the test names it: bytes [offset, offset + length) of the image,
// from record `record` starting `into` bytes into its data, or a run.
struct Out {
	uint64_t offset;
	uint32_t length;
	int record; // -1 for a run
	uint32_t into;
	bool operator==(const Out& o) const
	{
		return offset == o.offset && length == o.length && record == o.record && into == o.into;
	}
};

std::ostream& operator<<(std::ostream& s, const Out& o)
{
	return s << "{" << o.offset << ", " << o.length << ", " << o.record << ", " << o.into << "}";
}

struct VisibleCase {
	const char* name;
	std::vector<In> records;
	std::vector<Out> pieces;
};

class Visible : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(Visible, LaterRecordsWin)
{
	const VisibleCase& c = GetParam();
	std::string bytes = "PATCH";
	std::vector<size_t> dataAt;
	for (const In& r : c.records) {
		if (r.run >= 0) {
			bytes += recordHeader(r.offset, 0) + char(r.length >> 8) + char(r.length) + char(r.run);
			dataAt.push_back(0);
		} else {
			bytes += recordHeader(r.offset, r.length);
			dataAt.push_back(bytes.size());
			bytes += std::string(r.length, 'd');
		}
	}
	bytes += "EOF";
	PatchBuffer patch{-1, reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), bytes.size(), 0};
	checkPatchRecords(patch, 0x1000000);

	PieceList list;
	ASSERT_TRUE(findVisiblePieces(patch, list));
	std::vector<Out> found;
	for (uint64_t i = 0; i < list.count; i++) {
		const Piece& p = list.pieces[i];
		Out o{p.offset, p.length, -1, p.value};
		for (size_t r = 0; p.data && r < dataAt.size(); r++) {
			const unsigned char* start = patch.bytes + dataAt[r];
			if (dataAt[r] && p.data >= start && p.data < start + c.records[r].length)
				o = Out{p.offset, p.length, int(r), uint32_t(p.data - start)};
		}
		found.push_back(o);
	}
	releasePieces(list);
	EXPECT_EQ(found, c.pieces);
}

// A run's piece names its value where a record's names where it starts.
INSTANTIATE_TEST_SUITE_P(
	Cases, Visible,
	::testing::Values(
		VisibleCase{"None", {}, {}},
		VisibleCase{"SortedApart", {{0x10, 4, -1}, {0x20, 4, -1}}, {{0x10, 4, 0, 0}, {0x20, 4, 1, 0}}},
		VisibleCase{"Unsorted", {{0x20, 4, -1}, {0x10, 4, -1}}, {{0x10, 4, 1, 0}, {0x20, 4, 0, 0}}},
		VisibleCase{"LaterOverlapsTheEnd", {{0x10, 8, -1}, {0x14, 8, -1}}, {{0x10, 4, 0, 0}, {0x14, 8, 1, 0}}},
		VisibleCase{"LaterOverlapsTheStart", {{0x14, 8, -1}, {0x10, 8, -1}}, {{0x10, 8, 1, 0}, {0x18, 4, 0, 4}}},
		VisibleCase{"EarlierAroundLater",
		            {{0x10, 0x10, -1}, {0x14, 4, -1}},
		            {{0x10, 4, 0, 0}, {0x14, 4, 1, 0}, {0x18, 8, 0, 8}}},
		VisibleCase{"EarlierInsideLater", {{0x14, 4, -1}, {0x10, 0x10, -1}}, {{0x10, 0x10, 1, 0}}},
		// An earlier record that starts inside a later one cuts nothing.
		VisibleCase{"EarlierStartsInsideLater",
		            {{0x18, 4, -1}, {0x14, 4, -1}, {0x10, 0x10, -1}},
		            {{0x10, 0x10, 2, 0}}},
		VisibleCase{"SameStartTheLaterWins", {{0x10, 8, -1}, {0x10, 4, -1}}, {{0x10, 4, 1, 0}, {0x14, 4, 0, 4}}},
		VisibleCase{"AdjoiningStayApart", {{0x10, 4, -1}, {0x14, 4, -1}}, {{0x10, 4, 0, 0}, {0x14, 4, 1, 0}}},
		VisibleCase{"RunOverData", {{0x10, 8, -1}, {0x12, 2, 0xEE}}, {{0x10, 2, 0, 0}, {0x12, 2, -1, 0xEE}, {0x14, 4, 0, 4}}},
		VisibleCase{"AdjoiningRunsOfOneValueJoin", {{0x10, 4, 7}, {0x14, 4, 7}, {0x18, 4, 8}},
		            {{0x10, 8, -1, 7}, {0x18, 4, -1, 8}}},
		VisibleCase{"EmptyRunShowsNothing", {{0x10, 4, -1}, {0x11, 0, 9}}, {{0x10, 4, 0, 0}}},
		VisibleCase{"AtTheLastOffsets", {{0xFFFFFF, 1, -1}, {0xFFFFFE, 2, 3}}, {{0xFFFFFE, 2, -1, 3}}}),
	[](const ::testing::TestParamInfo<VisibleCase>& info) { return std::string(info.param.name); });

TEST(VisibleLimits, TooManyRecordsAreLeftToTheRecordLoop)
{
	std::string bytes = "PATCH";
	for (uint64_t i = 0; i <= VISIBLE_MAX_RECORDS; i++)
		bytes += recordHeader(uint32_t(i % 0x1000), 1) + "x";
	bytes += "EOF";
	PatchBuffer patch{-1, reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), bytes.size(), 0};
	checkPatchRecords(patch, 0x1000);
	PieceList list{nullptr, 0};
	EXPECT_FALSE(findVisiblePieces(patch, list));
	EXPECT_EQ(list.pieces, nullptr);
}

} // namespace
