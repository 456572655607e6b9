// The rules of the patch format, on both variants: where records are cut,
// which may be joined, where a span goes, and how a record header reads.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ips/ips.h"
#include "support.h"

namespace {

const IpsFormat& formatOf(bool ips32)
{
	return ips32 ? IPS32_FORMAT : IPS_FORMAT;
}

const char* variantName(bool ips32)
{
	return ips32 ? "IPS32" : "IPS";
}

struct CutCase {
	bool ips32;
	uint64_t start;
	// The bytes of the span still to be written from `start` on, this record's included.
	uint64_t rest;
	uint64_t first; // the length of the first record
};

TEST(IpsRules, FirstRecordOfASpan)
{
	// A record holds at most 0xFFFF bytes, and the one after it must not start at the reserved
	// offset, where its header would read as the trailer. From 0x444F47 a full record would end at
	// 0x454F46, so it gives up a byte and the next starts at 0x454F45. Near the top, 0xFFFF00 +
	// 0xFF = 0xFFFFFF, from where one last record carries the remaining 0xFF01 bytes.
	const CutCase cases[] = {
		{false, 0x1000, 0x10, 0x10},
		{false, 0x1000, 0xFFFF, 0xFFFF},
		{false, 0x1000, 0x10000, 0xFFFF},
		{false, 0x444F47, 0x20000, 0xFFFE}, // the next would start at 0x454F46
		{false, 0x444F47, 0xFFFF, 0xFFFF},  // a last record may end there
		{false, 0x444F48, 0x20000, 0xFFFF},
		{false, 0xFFFF00, 0x10000, 0xFF}, // the next starts at the largest offset
		{false, 0xFF0000, 0x1FFFE, 0xFFFF},
		{true, 0x444F47, 0x20000, 0xFFFF}, // IPS's reserved offset is none of IPS32's
		{true, 0xFFFF00, 0x10000, 0xFFFF}, // nor is 16 MiB a limit
		{true, 0x45444F47, 0x20000, 0xFFFE},
		{true, 0x45444F47, 0xFFFF, 0xFFFF},
		{true, 0xFFFFFF00, 0x10000, 0xFF},
		{true, 0xFFFF0000, 0x1FFFE, 0xFFFF},
	};
	for (const CutCase& c : cases)
		EXPECT_EQ(ipsFirstRecord(formatOf(c.ips32), c.start, c.rest), c.first)
			<< variantName(c.ips32) << " " << std::hex << c.start << " " << c.rest;
}

struct JoinCase {
	bool ips32;
	uint64_t offset;
	uint64_t size;
	uint64_t next;
	bool joinable;
};

TEST(IpsRules, WhichRecordsMayBeJoined)
{
	// Joining needs `next` to be exactly offset + size and a first record with room for one more
	// byte. It must also not undo a cut made for the reserved offset: 0x444F47 + 0xFFFE = 0x454F45
	// is such a pair in IPS, but an ordinary one in IPS32. The range is not looked at here, as the
	// IPS row at 0x45444F47 shows.
	const JoinCase cases[] = {
		{false, 0x1000, 0x10, 0x1010, true},
		{false, 0x1000, 0x10, 0x1011, false}, // a gap
		{false, 0x1000, 0x10, 0x100F, false}, // an overlap
		{false, 0x1000, 0xFFFF, 0x10FFF, false},
		{false, 0x1000, 0xFFFE, 0x10FFE, true},
		{false, 0x444F47, 0xFFFE, 0x454F45, false}, // the pair cut short of 0x454F46
		{true, 0x444F47, 0xFFFE, 0x454F45, true},
		{true, 0x45444F47, 0xFFFE, 0x45454F45, false},
		{false, 0x45444F47, 0xFFFE, 0x45454F45, true},
		{true, 0xFFFF0000, 0x10, 0xFFFF0010, true},
		{true, 0xFFFF0001, 0xFFFE, 0xFFFFFFFF, true},
	};
	for (const JoinCase& c : cases)
		EXPECT_EQ(ipsJoinable(formatOf(c.ips32), c.offset, c.size, c.next), c.joinable)
			<< variantName(c.ips32) << " " << std::hex << c.offset << " " << c.size << " " << c.next;
}

struct PlaceCase {
	bool ips32;
	uint64_t offset;
	uint64_t size;
	IpsSpanCheck check;
	uint64_t start; // where it fits
	uint64_t placedSize;
};

TEST(IpsRules, WhereASpanGoes)
{
	// A span that starts at the reserved offset is moved back a byte and grows by one, so its end
	// stays: 0x454F46 with 0x10 bytes becomes 0x454F45 with 0x11. The furthest end in IPS is
	// 0xFFFFFF + 0xFFFF = 0x100FFFE, which 0x454F46 + 0xBBB0B8 just reaches. The sizes near
	// UINT64_MAX make offset + size wrap: 0x10 + (UINT64_MAX - 8) comes to 7, which a plain sum
	// would take for a small end.
	const PlaceCase cases[] = {
		{false, 0x123456, 0x800, IPS_SPAN_FITS, 0x123456, 0x800},
		{false, 0x454F46, 0x10, IPS_SPAN_FITS, 0x454F45, 0x11},
		{false, 0xFFFFFF, 0xFFFF, IPS_SPAN_FITS, 0xFFFFFF, 0xFFFF},
		{false, 0xFFFFFF, 0x10000, IPS_SPAN_END_BEYOND, 0, 0},
		{false, 0x1000000, 1, IPS_SPAN_OFFSET_BEYOND, 0, 0},
		{false, 0x454F46, 0xBBB0B8, IPS_SPAN_FITS, 0x454F45, 0xBBB0B9},
		{false, 0x454F46, 0xBBB0B9, IPS_SPAN_END_BEYOND, 0, 0}, // the moved byte counts
		{false, 0x454F46, UINT64_MAX, IPS_SPAN_END_BEYOND, 0, 0},
		{true, 0x1000000, 1, IPS_SPAN_FITS, 0x1000000, 1},
		{true, 0x454F46, 0x10, IPS_SPAN_FITS, 0x454F46, 0x10},
		{true, 0x45454F46, 0x10, IPS_SPAN_FITS, 0x45454F45, 0x11},
		{true, 0xFFFFFFFF, 0xFFFF, IPS_SPAN_FITS, 0xFFFFFFFF, 0xFFFF},
		{true, 0xFFFFFFFF, 0x10000, IPS_SPAN_END_BEYOND, 0, 0},
		{true, 0x100000000, 1, IPS_SPAN_OFFSET_BEYOND, 0, 0},
		{true, 0x45454F46, UINT64_MAX, IPS_SPAN_END_BEYOND, 0, 0},
		{true, 0x10, UINT64_MAX - 8, IPS_SPAN_END_BEYOND, 0, 0},
	};
	for (const PlaceCase& c : cases) {
		IpsSpan span{0, 0};
		IpsSpanCheck check = ipsPlaceSpan(formatOf(c.ips32), c.offset, c.size, span);
		EXPECT_EQ(check, c.check) << variantName(c.ips32) << " " << std::hex << c.offset << " " << c.size;
		// The rows of refused spans hold zeros only to fill the fields, so the placement is
		// compared just where the span fits.
		if (check == IPS_SPAN_FITS && c.check == IPS_SPAN_FITS) {
			EXPECT_EQ(span.start, c.start);
			EXPECT_EQ(span.size, c.placedSize);
		}
	}
}

TEST(IpsRules, WhichRecordsFit)
{
	for (bool ips32 : {false, true}) {
		const PatchVariant& v = ips32 ? IPS32_PATCH : IPS_PATCH;
		const IpsFormat& f = formatOf(ips32);
		EXPECT_TRUE(ipsRecordFits(f, 0, 1));
		// The limit is on where a record starts: this one runs 0xFFFE bytes past the largest
		// offset.
		EXPECT_TRUE(ipsRecordFits(f, v.maxOffset, 0xFFFF));
		// Likewise a record may cover the reserved offset, as long as it doesn't start there.
		EXPECT_TRUE(ipsRecordFits(f, v.reserved - 1, 0xFFFF));
		EXPECT_FALSE(ipsRecordFits(f, 0x10, 0));
		EXPECT_FALSE(ipsRecordFits(f, 0x10, 0x10000));
		EXPECT_FALSE(ipsRecordFits(f, v.reserved, 1));
		EXPECT_FALSE(ipsRecordFits(f, v.maxOffset + 1, 1));
	}
	EXPECT_TRUE(ipsRecordFits(IPS32_FORMAT, IPS_PATCH.reserved, 1));
}

struct HeaderCase {
	bool ips32;
	uint32_t offset;
	uint32_t size;
	std::string bytes;
};

TEST(IpsRules, RecordHeadersBothWays)
{
	// Offset and size are stored with the highest byte first, the offset in 3 or 4 bytes and the
	// size in 2. Bytes that include a zero need the explicit length, since std::string would
	// otherwise end at it.
	const HeaderCase cases[] = {
		{false, 0x123456, 0x800, std::string("\x12\x34\x56\x08\x00", 5)},
		{false, 0xFFFFFF, 0xFFFF, "\xFF\xFF\xFF\xFF\xFF"},
		{false, 0x454F45, 2, std::string("EOE\x00\x02", 5)},
		{true, 0x01234567, 0x800, std::string("\x01\x23\x45\x67\x08\x00", 6)},
		{true, 0x123456, 1, std::string("\x00\x12\x34\x56\x00\x01", 6)},
		{true, 0xFFFFFFFF, 0xFFFF, "\xFF\xFF\xFF\xFF\xFF\xFF"},
		{true, 0x45454F45, 0x1234, std::string("EEOE\x12\x34", 6)},
	};
	for (const HeaderCase& c : cases) {
		const IpsFormat& f = formatOf(c.ips32);
		// Sized for the wider variant; only the first n bytes are written for the format at hand,
		// and only those are compared.
		unsigned char header[IPS_MAX_RECORD_HEADER_SIZE];
		size_t n = ipsEncodeRecordHeader(f, c.offset, c.size, header);
		EXPECT_EQ(std::string(reinterpret_cast<char*>(header), n), c.bytes);
		EXPECT_EQ(n, ipsRecordHeaderSize(f));
		const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
		EXPECT_EQ(ipsDecodeOffset(f, bytes), c.offset);
		EXPECT_EQ(ipsDecodeSize(bytes + f.offsetWidth), c.size);
	}
	// The trailer reads as the reserved offset, and is as long as an offset.
	for (bool ips32 : {false, true}) {
		const PatchVariant& v = ips32 ? IPS32_PATCH : IPS_PATCH;
		const IpsFormat& f = formatOf(ips32);
		EXPECT_EQ(std::string(f.trailer), v.trailer);
		EXPECT_EQ(ipsTrailerSize(f), v.trailer.size());
		EXPECT_EQ(ipsDecodeOffset(f, reinterpret_cast<const unsigned char*>(f.trailer)), v.reserved);
		EXPECT_EQ(f.reservedOffset, v.reserved);
		EXPECT_EQ(f.maxOffset, v.maxOffset);
		// maxOffset is 64 bits wide, so the IPS32 sum, 0x10000FFFE, doesn't wrap.
		EXPECT_EQ(ipsMaxEnd(f), v.maxOffset + 0xFFFF);
	}
}

TEST(IpsRules, TheHeaderTellsTheVariant)
{
	// The formats are compared by address, so the function has to return the shared constants
	// themselves and not copies. Each literal has at least five bytes to read, the zero in
	// "IPS3\0" included.
	struct {
		const char* bytes;
		const IpsFormat* format;
	} cases[] = {{"PATCH", &IPS_FORMAT}, {"IPS32", &IPS32_FORMAT}, {"patch", nullptr},
	             {"PATCX", nullptr}, {"IPS33", nullptr},  {"ips32", nullptr},
	             {"IPS3\0", nullptr}};
	for (const auto& c : cases)
		EXPECT_EQ(ipsFormatOfHeader(reinterpret_cast<const unsigned char*>(c.bytes)), c.format) << c.bytes;
}

// Spans placed and cut as the scan cuts them give records that keep every
// rule, and cover the span exactly, on both variants and near every limit.
TEST(IpsRules, CutSpansKeepTheRecordRules)
{
	// The fixed seed gives the same spans in each run, so a failure can be repeated.
	std::mt19937_64 random(18);
	for (bool ips32 : {false, true}) {
		const IpsFormat& f = formatOf(ips32);
		const PatchVariant& v = ips32 ? IPS32_PATCH : IPS_PATCH;
		// The starts 0x30000 below a limit give spans that run up to it or across it; the others
		// begin at the limit or beyond.
		const uint64_t near[] = {0, v.reserved - 0x30000, v.reserved - 1, v.reserved, v.maxOffset - 0x30000,
		                         v.maxOffset};
		for (int round = 0; round < 3000; round++) {
			uint64_t offset = near[round % 6] + random() % 0x30000;
			// Every third round takes a small span of 1 to 0x100 bytes, the others up to 0x40000,
			// enough for several records. As 6 is a multiple of 3, the small ones fall only on
			// near[0] and near[3].
			uint64_t size = 1 + random() % (round % 3 ? 0x40000 : 0x100);
			IpsSpan span;
			if (ipsPlaceSpan(f, offset, size, span) != IPS_SPAN_FITS) {
				EXPECT_TRUE(offset > v.maxOffset || offset + size > v.maxOffset + 0xFFFF + (offset == v.reserved));
				continue;
			}
			std::vector<Span> records;
			// The loop relies on pieces of 1 to `rest` bytes: a piece of 0 would never end it, and
			// a larger one would wrap `rest`.
			for (uint64_t s = span.start, rest = span.size; rest > 0;) {
				uint64_t piece = ipsFirstRecord(f, s, rest);
				records.push_back({uint32_t(s), piece});
				s += piece;
				rest -= piece;
			}
			ASSERT_EQ(recordRuleViolation(records, v), "") << variantName(ips32) << " " << offset << " " << size;
			// Where one record ends and the next starts, the changes in the count cancel out, so
			// equal maps mean no gap and no overlap.
			ASSERT_EQ(coverageCounts(records), coverageCounts({{uint32_t(span.start), span.size}}));
			ASSERT_TRUE(span.start == offset || (offset == v.reserved && span.start == offset - 1));
		}
	}
}

} // namespace
