// romquarry --ips32 on projects whose base ROM reaches beyond 16 MiB: a
// 32 MiB cartridge, and sparse base ROMs around IPS32's reserved offset and
// its last offset, of which romquarry reads only the spans.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"

namespace {

const std::string NEEDS_IPS32 = "  a base ROM beyond 16 MiB needs an IPS32 patch: run romquarry with --ips32\n";
const uint64_t MiB = 1 << 20;

std::string aboveIps(const std::string& offset)
{
	return "  the offset " + offset + " is above 0xFFFFFF, the last at which an IPS record can start\n";
}

// Directive spans, of offsets that may lie beyond what any record holds.
using Directives = std::vector<std::pair<uint64_t, uint64_t>>;

std::string incbins(const Directives& spans)
{
	std::string text;
	for (const auto& s : spans)
		text += "\t.incbin \"baserom.gba\", " + std::to_string(s.first) + ", " + std::to_string(s.second) + "\n";
	return text;
}

// A project whose ld_script.txt picks data/t.s, which holds `source`; the
// base ROM is written by the test.
struct Project : ScratchProject {
	explicit Project(const std::string& source) { writeSource(source); }
};

// Spans below, across and above 16 MiB, up to the end of the cartridge.
const Directives CARTRIDGE_SPANS = {
	{0x100000, 0x800},    {0xFF8000, 0x20000},  {0x16B96AD, 0x12345}, {0x1800100, 0x100},
	{0x1800000, 0x100},   {0x1F00000, 0x20000}, {0x1FFFFF0, 0x10},
};
const std::vector<Span> CARTRIDGE_RECORDS = {
	{0x100000, 0x800},    {0xFF8000, 0xFFFF},   {0x1007FFF, 0xFFFF},  {0x1017FFE, 2},
	{0x16B96AD, 0xFFFF},  {0x16C96AC, 0x2346},  {0x1800000, 0x200},   {0x1F00000, 0xFFFF},
	{0x1F0FFFF, 0xFFFF},  {0x1F1FFFE, 2},       {0x1FFFFF0, 0x10},
};

TEST(Ips32Project, ThirtyTwoMiBCartridgeRoundTrips)
{
	Project p(incbins(CARTRIDGE_SPANS));
	std::string rom = romBytes(32 * MiB);
	writeFile(p.dir / "baserom.gba", rom);
	p.expectPatch(p.run({"--ips32"}), makePatch(CARTRIDGE_RECORDS, rom, IPS32_PATCH));
	// Applied to a blank cartridge, it gives every span's bytes and no others.
	std::string blank(32 * MiB, '\0'), expected = blank;
	for (const auto& s : CARTRIDGE_SPANS)
		expected.replace(s.first, s.second, rom, s.first, s.second);
	writeFile(p.dir / "blank.gba", blank);
	RunResult r = run(ROMSPLICE, {"blank.gba", "baserom.ips", "out.gba"}, p.dir.path);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(readFile(p.dir / "out.gba") == expected);
}

TEST(Ips32Project, WithoutTheOptionTodaysLimitsHold)
{
	struct {
		Directives spans;
		std::string err;
	} cases[] = {
		// The first span beyond 16 MiB ends the run; it starts below 16 MiB and
		// ends where IPS32 reaches, in a ROM beyond 16 MiB, so --ips32 is named.
		{CARTRIDGE_SPANS, "data/t.s:2: size exceeds encodable limit\n"
		                  "  0x20000 bytes from 0xFF8000 reach past 0x100FFFE, the end of the last IPS record\n" +
		                      NEEDS_IPS32},
		{{{0x100000, 0x800}, {0x16B96AD, 0x12345}},
		 "data/t.s:2: offset exceeds encodable limit\n" + aboveIps("0x16B96AD") + NEEDS_IPS32},
		{{{0x1000000, 1}}, "data/t.s:1: offset exceeds encodable limit\n" + aboveIps("0x1000000") + NEEDS_IPS32},
		{{{0xFFFFFFFF, 1}}, "data/t.s:1: offset exceeds encodable limit\n" + aboveIps("0xFFFFFFFF") + NEEDS_IPS32},
		// Beyond IPS32 too: the option would not help.
		{{{0x100000000, 1}}, "data/t.s:1: offset exceeds encodable limit\n" + aboveIps("0x100000000")},
	};
	for (const auto& c : cases) {
		Project p(incbins(c.spans));
		writeFile(p.dir / "baserom.gba", romBytes(32 * MiB));
		p.noteFiles();
		p.expectFailure(p.run({}), c.err);
	}
	// What IPS holds is written as IPS, as before.
	Project p(incbins({{0xFFFFFF, 0xFFFF}, {0x100, 0x10}}));
	std::string rom = romBytes(32 * MiB);
	writeFile(p.dir / "baserom.gba", rom);
	p.expectPatch(p.run({}), makePatch({{0x100, 0x10}, {0xFFFFFF, 0xFFFF}}, rom));
}

struct SparseCase {
	const char* name;
	Directives spans; // in source order
	std::vector<Span> records;
};

class Ips32Sparse : public ::testing::TestWithParam<SparseCase> {};

// Large enough for every span of the cases.
const uint64_t SPARSE_SIZE = 0x100010000;

TEST_P(Ips32Sparse, WritesTheseRecords)
{
	Project p(incbins(GetParam().spans));
	Directives written;
	for (const auto& s : GetParam().spans)
		written.push_back({s.first > 0 ? s.first - 1 : 0, s.second + 1});
	writeSparseRom(p.dir / "baserom.gba", SPARSE_SIZE, written);
	p.expectPatch(p.run({"--ips32"}), makeRomPatch(GetParam().records, IPS32_PATCH));
}

// At 0x45454F46, "EEOF" read as an offset, the cuts and the pair kept apart
// are those of IPS at 0x454F46, which is an ordinary offset in IPS32.
INSTANTIATE_TEST_SUITE_P(
	Reserved, Ips32Sparse,
	::testing::Values(
		SparseCase{"StartMovesBack", {{0x45454F46, 0x10}}, {{0x45454F45, 0x11}}},
		SparseCase{"StartGrowsToFull", {{0x45454F46, 0xFFFE}}, {{0x45454F45, 0xFFFF}}},
		SparseCase{"StartSpills", {{0x45454F46, 0xFFFF}}, {{0x45454F45, 0xFFFF}, {0x45464F44, 1}}},
		SparseCase{"EndsAtReserved", {{0x45454F40, 6}}, {{0x45454F40, 6}}},
		SparseCase{"LastPieceEndsAtReserved", {{0x45434F48, 0x1FFFE}},
		           {{0x45434F48, 0xFFFF}, {0x45444F47, 0xFFFF}}},
		SparseCase{"CutShortOfReserved", {{0x45434F48, 0x1FFFF}},
		           {{0x45434F48, 0xFFFF}, {0x45444F47, 0xFFFE}, {0x45454F45, 2}}},
		SparseCase{"RunsThrough", {{0x45454800, 0x800}, {0x45454000, 0x800}, {0x45455000, 0x100}},
		           {{0x45454000, 0x1100}}},
		SparseCase{"MergedCutShort", {{0x4544CF47, 0x8000}, {0x45444F47, 0x8000}},
		           {{0x45444F47, 0xFFFE}, {0x45454F45, 2}}},
		SparseCase{"RestAfterReservedGrows", {{0x45444F47, 0x8000}, {0x4544CF47, 0x8000}, {0x45454F47, 0x10}},
		           {{0x45444F47, 0xFFFE}, {0x45454F45, 0x12}}},
		SparseCase{"PairKept", {{0x45444F47, 0xFFFE}, {0x45454F45, 1}}, {{0x45444F47, 0xFFFE}, {0x45454F45, 1}}},
		SparseCase{"IpsReservedIsOrdinary", {{0x454F46, 0x10}, {0x444F47, 0xFFFE}, {0x454F45, 1}},
		           {{0x444F47, 0xFFFF}, {0x454F46, 0x10}}}),
	[](const ::testing::TestParamInfo<SparseCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
	LastOffset, Ips32Sparse,
	::testing::Values(
		SparseCase{"FullRecordAtLastOffset", {{0xFFFFFFFF, 0xFFFF}}, {{0xFFFFFFFF, 0xFFFF}}},
		SparseCase{"ReachesLastEnd", {{0xFFFF0000, 0x1FFFE}}, {{0xFFFF0000, 0xFFFF}, {0xFFFFFFFF, 0xFFFF}}},
		SparseCase{"CutAtLastOffset", {{0xFFFFFF00, 0x10000}}, {{0xFFFFFF00, 0xFF}, {0xFFFFFFFF, 0xFF01}}},
		SparseCase{"MergedCutAtLastOffset", {{0xFFFF8100, 0xFFFF}, {0xFFFF8000, 0x100}},
		           {{0xFFFF8000, 0x7FFF}, {0xFFFFFFFF, 0x8100}}}),
	[](const ::testing::TestParamInfo<SparseCase>& info) { return std::string(info.param.name); });

TEST(Ips32Project, BeyondTheLastOffsetTodaysMessages)
{
	struct {
		Directives spans;
		std::string err;
	} cases[] = {
		{{{0x100000000, 1}},
		 "data/t.s:1: offset exceeds encodable limit\n"
		 "  the offset 0x100000000 is above 0xFFFFFFFF, the last at which an IPS32 record can start\n"},
		{{{0xFFFFFFFF, 0x10000}},
		 "data/t.s:1: size exceeds encodable limit\n"
		 "  0x10000 bytes from 0xFFFFFFFF reach past 0x10000FFFE, the end of the last IPS32 record\n"},
		{{{0x45454F46, 0xBABBB0B9}},
		 "data/t.s:1: size exceeds encodable limit\n"
		 "  0xBABBB0B9 bytes from 0x45454F46 reach past 0x10000FFFE, the end of the last IPS32 record\n"},
	};
	for (const auto& c : cases) {
		Project p(incbins(c.spans));
		writeSparseRom(p.dir / "baserom.gba", SPARSE_SIZE, {});
		p.noteFiles();
		p.expectFailure(p.run({"--ips32"}), c.err);
	}
}

} // namespace
