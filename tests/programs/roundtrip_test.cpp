// Whole runs: romquarry on generated projects, then romsplice with its patch.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const uint64_t ROM_SIZE = 0x100FFFE; // every span the format can carry lies inside

// The value as a directive may spell it: hexadecimal, decimal or octal.
std::string number(uint64_t value, std::mt19937& random)
{
	static const char* const formats[] = {"0x%llX", "%llu", "0%llo"};
	char text[32];
	snprintf(text, sizeof text, formats[random() % 3], (unsigned long long)value);
	return text;
}

// Directive spans in runs that touch, overlap and leave gaps, with some runs
// placed across the reserved offset and against the end of the format.
std::vector<Span> makeSpans(std::mt19937& random, int n)
{
	std::vector<Span> spans;
	uint64_t cursor = 0;
	while (int(spans.size()) < n) {
		int where = int(random() % 10);
		if (spans.empty() || where == 0)
			cursor = random() % 0xF00000;
		else if (where == 1)
			cursor = 0x454F46 - random() % 0x30000;
		else if (where == 2)
			cursor = 0xFFFFFF - random() % 0x30000;
		uint64_t size = 1 + random() % (random() % 5 == 0 ? 0x30000 : 0x800);
		if (cursor > 0xFFFFFF || cursor + size > ROM_SIZE)
			continue;
		spans.push_back({uint32_t(cursor), size});
		int next = int(random() % 10);
		cursor = next < 6 ? cursor + size : next < 8 ? cursor + size / 2 : cursor + size + random() % 0x100;
	}
	return spans;
}

TEST(RoundTrip, GeneratedProjectsPatchABlankImageToTheBaseRom)
{
	std::string rom = romBytes(ROM_SIZE);
	std::string blank(ROM_SIZE, '\0');
	for (unsigned seed = 1; seed <= 4; seed++) {
		std::mt19937 random(seed);
		std::vector<Span> spans = makeSpans(random, 300);
		ScratchDir dir;
		writeFile(dir / "baserom.gba", rom);
		writeFile(dir / "blank.gba", blank);

		// Spread the directives over sources in the three sections, some of
		// them reached through an include.
		const char* sections[] = {".rodata", "script_data", "gfx_data"};
		std::string script = "SECTIONS {\n";
		size_t next = 0;
		for (int file = 0; next < spans.size(); file++) {
			std::string name = "data/s" + std::to_string(file);
			std::string text, included;
			size_t take = 1 + random() % 40;
			for (size_t k = 0; k < take && next < spans.size(); k++, next++) {
				std::string line = "\t.incbin \"baserom.gba\", " + number(spans[next].first, random) + ", " +
				                   number(spans[next].second, random) + "\n";
				(random() % 4 == 0 ? included : text) += line;
			}
			if (!included.empty()) {
				writeFile(dir / (name + ".inc"), included);
				text += "\t.include \"" + name + ".inc\"\n";
			}
			writeFile(dir / (name + ".s"), text);
			script += "\t" + name + ".o(" + sections[file % 3] + ");\n";
		}
		writeFile(dir / "ld_script.txt", script + "}\n");

		RunResult made = run(ROMQUARRY, {}, dir.path);
		ASSERT_EQ(made.status, 0) << made.err;
		bool wellFormed = false;
		std::string patch = readFile(dir / "baserom.ips");
		std::vector<Span> records = readPatchRecords(patch, wellFormed);
		ASSERT_TRUE(wellFormed);
		EXPECT_EQ(recordRuleViolation(records), "");
		EXPECT_EQ(coverageCounts(records), coverageCounts(spans));
		EXPECT_EQ(patch, makePatch(records, rom));

		RunResult applied = run(ROMSPLICE, {"blank.gba", "baserom.ips", "patched.gba"}, dir.path);
		ASSERT_EQ(applied.status, 0) << applied.err;
		std::string patched = readFile(dir / "patched.gba");
		ASSERT_EQ(patched.size(), ROM_SIZE);
		std::string expected = blank;
		for (const Span& s : spans)
			expected.replace(s.first, s.second, rom, s.first, s.second);
		EXPECT_TRUE(patched == expected) << "seed " << seed;
	}
}

} // namespace
