// Failure messages as a user meets them: the first line as it always was,
// then the context lines that say where, why and what to do.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "texts.h"

namespace {

// Each case builds a scratch project from a map of file names to contents, runs a program in it
// and compares standard error as a whole with the expected text, so a changed word, line number or
// line order fails it. Status 1 and the absence of the output file are checked as well. The first
// table drives romquarry over script, include and incbin errors, the second drives romsplice over
// patches that do not fit the image. Both tables are instantiated with the case's name as the
// test's name.
const std::string NOT_FOUND = "  No such file or directory\n";

// A project: its files, the command line, and what romquarry says.
struct MessageCase {
	const char* name;
	// Missing parent directories are wanted too: a key such as "inc/x.inc/y" is how a case makes
	// x.inc a directory.
	std::map<std::string, std::string> files; // ld_script.txt and baserom.gba are added where missing
	std::vector<std::string> args;
	std::string err;
};

// The fixture holds no state; each case gets its own scratch directory inside the test body, so
// cases cannot see each other's files.
class RomquarryMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RomquarryMessageTest, SaysWhereWhyAndWhatToDo)
{
	const MessageCase& c = GetParam();
	ScratchDir dir;
	std::map<std::string, std::string> files = c.files;
	// emplace leaves an existing key alone, so a case that brings its own ld_script.txt keeps it.
	// The default names data/t.o on its only line, which is why most cases expect
	// "ld_script.txt:1".
	files.emplace("ld_script.txt", "\tdata/t.o(.rodata);\n");
	files.emplace("baserom.gba", romBytes(0x1000));
	for (const auto& file : files)
		writeFile(dir / file.first, file.second);
	RunResult r = run(ROMQUARRY, c.args, dir.path);
	EXPECT_EQ(r.status, 1);
	// With no output sent to standard output the splash goes there, and standard error holds the
	// message alone.
	EXPECT_EQ(r.out, QUARRY_SPLASH);
	EXPECT_EQ(r.err, c.err);
	// A failed run must not leave a patch behind, whichever stage found the error.
	EXPECT_FALSE(fileExists(dir / "baserom.ips"));
}

const std::string SCRIPT = "SECTIONS {\n"
                           "    .rodata :\n"
                           "    {\n"
                           "        data/t.o(.rodata);\n"
                           "        data/wether.o(.rodata);\n"
                           "    }\n"
                           "}\n";

// Names must be unique and made of characters GoogleTest accepts in a test name. In
// SpansPastTheBaseRom, 0xFF0 + 0x20 = 0x1010 passes the 0x1000 bytes of the default ROM, and so
// does the span at 0x2000; the message shows the one with the lower offset and counts both.
INSTANTIATE_TEST_SUITE_P(
	Cases, RomquarryMessageTest,
	::testing::Values(
		MessageCase{"SourceNamedByTheScript", {{"ld_script.txt", SCRIPT}, {"data/t.s", ""}}, {},
		            "unable to open file \"data/wether.s\" for reading\n" + NOT_FOUND +
		                "  named in ld_script.txt:5\n"},
		// Each file that included the missing one, up to the script; the
		// directories searched; where a file of that name lies.
		MessageCase{"NestedIncludeFoundElsewhere",
		            {{"ld_script.txt", SCRIPT},
		             {"data/t.s", "\t.section .rodata\n\t.include \"songs.inc\"\n"},
		             {"inc/songs.inc", "\n\n\t.include \"MPlayDef.s\"\n"},
		             {"sound/MPlayDef.s", ""},
		             {"build/MPlayDef.s", ""},
		             {".git/MPlayDef.s", ""}},
		            {"-I", "inc", "-Iinclude"},
		            "unable to open file \"MPlayDef.s\" for reading\n" + NOT_FOUND +
		                "  included from inc/songs.inc:3\n"
		                "  included from data/t.s:2\n"
		                "  named in ld_script.txt:4\n"
		                "  looked in: the project root, inc, include\n"
		                "  hint: sound/MPlayDef.s is in the project: add -I sound\n"},
		MessageCase{"IncludeWithADirectoryFoundDeeper",
		            {{"data/t.s", ".include \"maps/headers.inc\"\n"}, {"data/more/maps/headers.inc", ""}}, {},
		            "unable to open file \"maps/headers.inc\" for reading\n" + NOT_FOUND +
		                "  included from data/t.s:1\n"
		                "  named in ld_script.txt:1\n"
		                "  looked in: the project root\n"
		                "  hint: data/more/maps/headers.inc is in the project: add -I data/more\n"},
		// Build output and hidden folders are not searched.
		MessageCase{"IncludeOnlyInBuildOutput",
		            {{"data/t.s", ".include \"x.inc\"\n"}, {"build/x.inc", ""}, {"build-old/x.inc", ""},
		             {".cache/x.inc", ""}},
		            {},
		            "unable to open file \"x.inc\" for reading\n" + NOT_FOUND +
		                "  included from data/t.s:1\n"
		                "  named in ld_script.txt:1\n"
		                "  looked in: the project root\n"
		                "  hint: add -I with the directory that holds x.inc\n"},
		// The reason that tells most, at the path where it was met.
		MessageCase{"IncludeThatIsADirectoryInAnIncludeDirectory",
		            {{"data/t.s", ".include \"x.inc\"\n"}, {"inc/x.inc/y", ""}}, {"-I", "inc"},
		            "unable to open file \"x.inc\" for reading\n"
		            "  inc/x.inc: Is a directory\n"
		            "  included from data/t.s:1\n"
		            "  named in ld_script.txt:1\n"},
		MessageCase{"MalformedIncbinInAnInclude",
		            {{"data/t.s", ".include \"data/a.inc\"\n"}, {"data/a.inc", "\n.incbin \"baserom.gba\", 0, 0\n"}},
		            {},
		            "data/a.inc:2: malformed incbin\n"
		            "  no offset: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"
		            "  a number written as 0 counts as none\n"},
		// Read past the end of baserom.gba: the lowest such directive.
		MessageCase{"SpansPastTheBaseRom",
		            {{"data/t.s", ".include \"data/a.inc\"\n.incbin \"baserom.gba\", 0x2000, 0x10\n"},
		             {"data/a.inc", ".incbin \"baserom.gba\", 0x100, 0x10\n\n.incbin \"baserom.gba\", 0xFF0, 0x20\n"}},
		            {},
		            "read\n"
		            "  data/a.inc:3: the span of 0x20 bytes at 0xFF0 ends at 0x1010\n"
		            "  baserom.gba has 0x1000 bytes: is it the ROM that the project is built from?\n"
		            "  2 directives in all reach past its end\n"},
		MessageCase{"NewlineInAFileName",
		            {{"data/t.s", ".include \"x.inc\"\n"}, {"in\nc/x.inc", ""}},
		            {"-I", "in\nc", "--MD", "deps.d"},
		            "a file name with a newline cannot go into \"deps.d\"\n"
		            "  the file \"in\\nc/x.inc\": rename it, since make cannot read such a name\n"}),
	[](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// romsplice: a record's number, offset and size, and the image's size.
struct SpliceCase {
	const char* name;
	// Raw patch bytes; where they contain a NUL the string needs an explicit length, or it would
	// end there.
	std::string patch;
	std::string err;
};

class RomspliceMessageTest : public ::testing::TestWithParam<SpliceCase> {};

// The image has 0x1000 bytes in every case, so a record fits only if its offset plus its size is
// at most 0x1000.
TEST_P(RomspliceMessageTest, NamesTheRecordAndTheImage)
{
	const SpliceCase& c = GetParam();
	ScratchDir dir;
	writeFile(dir / "rom.gba", romBytes(0x1000));
	writeFile(dir / "p.ips", c.patch);
	RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, c.err);
	// The records before the bad one are valid, yet not even a partly patched image may appear.
	EXPECT_FALSE(fileExists(dir / "out.gba"));
}

// Records are counted from 1. The third one ends at 0xFFE + 3 = 0x1001, one byte too far. A header
// with size 0 announces a run: the next two bytes, 01 01, give its length 0x101, and 0xF00 + 0x101
// = 0x1001. BinaryHeader quotes just the first five of its six bytes, as many as "PATCH" has, with
// the quote character escaped as \x22.
INSTANTIATE_TEST_SUITE_P(
	Cases, RomspliceMessageTest,
	::testing::Values(
		SpliceCase{"ThirdRecordPastTheEnd",
		           "PATCH" + record(0x10, "a") + record(0x20, "b") + record(0xFFE, "xyz") + "EOF",
		           "segment extends past end of ROM\n"
		           "  record 3: 0x3 bytes at 0xFFE, ending at 0x1001\n"
		           "  the image has 0x1000 bytes\n"},
		SpliceCase{"RunPastTheEnd", "PATCH" + record(0x10, "a") + recordHeader(0xF00, 0) + "\x01\x01R" + "EOF",
		           "segment extends past end of ROM\n"
		           "  record 2: a run of 0x101 bytes at 0xF00, ending at 0x1001\n"
		           "  the image has 0x1000 bytes\n"},
		SpliceCase{"BinaryHeader", std::string("\x1F\x8B\x08\0\"x", 6),
		           "malformed IPS patch\n"
		           "  the patch begins with \"\\x1F\\x8B\\x08\\x00\\x22\", where an IPS patch has \"PATCH\" and an IPS32 patch \"IPS32\"\n"}),
	[](const ::testing::TestParamInfo<SpliceCase>& info) { return std::string(info.param.name); });

} // namespace
