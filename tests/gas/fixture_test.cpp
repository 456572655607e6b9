// romquarry --gas in a project laid out as many of the field are (the
// fixture under tests/gas/fixture): another base ROM name, data in
// .data of objects under build/NAME/, a linker script named ldscript.txt,
// the sources passed as arguments by a Makefile rule with $(ASFLAGS), a
// macro that wraps .incbin, a commented-out directive, an omitted size, a
// source outside data/ that includes base-ROM data.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_table.h"
#include "gas_support.h"
#include "support.h"

namespace {

const uint64_t ROM_SIZE = 0x10000;

struct SourceSpans {
	const char* source;
	std::vector<ByteSpan> spans;
};

// What each source takes, in assembly order.
const std::vector<SourceSpans> FIXTURE_SPANS = {
	{"data/graphics.s", {{0x1000, 0x800}, {0x1800, 0x20}}},
	{"data/sound.s", {{0x3000, 0x240}}},
	{"data/text.s", {{0x8000, 120}, {0xF000, 0x1000}}},
	{"asm/code.s", {{0x5000, 0x300}}}, // through data/jump_tables.inc
};

std::vector<ByteSpan> allSpans()
{
	std::vector<ByteSpan> spans;
	for (const SourceSpans& s : FIXTURE_SPANS)
		spans.insert(spans.end(), s.spans.begin(), s.spans.end());
	return spans;
}

std::string objectPath(const std::string& source)
{
	return "build/us/" + source.substr(0, source.size() - 2) + ".o";
}

struct Fixture {
	Fixture() : rom(patternBytes("baserom_us.gba", ROM_SIZE)), make(findOnPath("make"))
	{
		std::filesystem::copy(GAS_FIXTURE, dir.path, std::filesystem::copy_options::recursive);
		writeFile(dir / "baserom_us.gba", rom);
	}
	RunResult runMake(std::vector<std::string> args) const
	{
		args.insert(args.begin(), {"ROMQUARRY=" + std::string(ROMQUARRY)});
		return run(make, args, dir.path);
	}
	ScratchDir dir;
	std::string rom;
	std::string make;
};

using FileTime = std::filesystem::file_time_type;

// Dates every file under `dir` at `when`.
void dateAll(const std::string& dir, FileTime when)
{
	for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
		if (entry.is_regular_file())
			std::filesystem::last_write_time(entry.path(), when);
}

TEST(GasFixture, ObjectsHoldTheListedSpans)
{
	Fixture f;
	std::string as = findOnPath("arm-none-eabi-as");
	if (as.empty() || f.make.empty())
		GTEST_SKIP() << "arm-none-eabi-as or make is not on PATH, so the fixture's spans are not checked";
	RunResult r = f.runMake({"AS=" + as, "objects"});
	ASSERT_EQ(r.status, 0) << r.out << r.err;
	for (const SourceSpans& s : FIXTURE_SPANS) {
		std::string bytes, expected;
		ASSERT_TRUE(objectBytes(readFile(f.dir / objectPath(s.source)), bytes)) << s.source;
		for (const ByteSpan& span : s.spans)
			expected += f.rom.substr(span.first, span.second);
		EXPECT_EQ(firstDifference(bytes, expected), "") << s.source;
	}
}

TEST(GasFixture, MakeWritesTheExactPatchOnceAndAgainWhenAnIncludeChanges)
{
	Fixture f;
	if (f.make.empty())
		GTEST_SKIP() << "make is not on PATH";
	const FileTime past = FileTime::clock::now() - std::chrono::hours(1);
	dateAll(f.dir.path, past);
	RunResult r = f.runMake({});
	ASSERT_EQ(r.status, 0) << r.out << r.err;
	EXPECT_EQ(patchProblem(readFile(f.dir / "baserom_us.ips"), f.rom, allSpans()), "");
	EXPECT_EQ(f.runMake({"-q"}).status, 0) << "a second make would do something";
	r = f.runMake({});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out.find("romquarry"), std::string::npos) << r.out;
	// Each input, changed after the patch was written while the others were
	// not, makes the patch out of date.
	for (const char* input : {"include/constants.inc", "include/macros.inc", "baserom_us.gba", "data/text.s"}) {
		std::filesystem::last_write_time(f.dir / "baserom_us.ips", past + std::chrono::seconds(10));
		std::filesystem::last_write_time(f.dir / input, past + std::chrono::seconds(20));
		EXPECT_EQ(f.runMake({"-q"}).status, 1) << input << " is not a dependency of the patch";
		EXPECT_EQ(f.runMake({}).status, 0);
		EXPECT_EQ(f.runMake({"-q"}).status, 0);
		std::filesystem::last_write_time(f.dir / input, past);
	}
}

TEST(GasFixture, ObjectsFromThePatchedBlankImageAreTheSame)
{
	Fixture f;
	std::string as = findOnPath("arm-none-eabi-as");
	if (as.empty() || f.make.empty())
		GTEST_SKIP() << "arm-none-eabi-as or make is not on PATH";
	ASSERT_EQ(f.runMake({}).status, 0);
	ASSERT_EQ(f.runMake({"AS=" + as, "objects"}).status, 0);
	std::vector<std::string> real;
	for (const SourceSpans& s : FIXTURE_SPANS)
		real.push_back(readFile(f.dir / objectPath(s.source)));
	writeFile(f.dir / "blank.gba", std::string(ROM_SIZE, '\0'));
	RunResult r = run(ROMSPLICE, {"blank.gba", "baserom_us.ips", "patched.gba"}, f.dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	std::filesystem::rename(f.dir / "patched.gba", f.dir / "baserom_us.gba");
	ASSERT_EQ(f.runMake({"AS=" + as, "-B", "objects"}).status, 0);
	for (size_t i = 0; i < FIXTURE_SPANS.size(); i++)
		EXPECT_TRUE(readFile(f.dir / objectPath(FIXTURE_SPANS[i].source)) == real[i]) << FIXTURE_SPANS[i].source;
}

} // namespace
