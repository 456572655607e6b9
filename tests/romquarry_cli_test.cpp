// romquarry run as a user runs it, in a scratch project directory.
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

// ROMTOOLS_VERSION has to be a string literal macro, since it is joined to its neighbours at
// compile time. The tests compare standard output with this banner as a whole, so a failed run
// that printed one more line there would not pass.
const std::string SPLASH = "IPS patch creator for undisassembled data\nromquarry " ROMTOOLS_VERSION "\n\n";
// Matched byte for byte after the banner, so a change to an option's help text has to be made here
// as well.
const std::string HELP =
	"romquarry\n"
	"This utility is meant to be run with no arguments in the project root of a NORVEL AGB disassembly.\n"
	"baserom.gba and ld_script.txt are required files which must be present in the project root.\n"
	"ld_script.txt is a GNU linker script. For more details, see\n"
	"https://sourceware.org/binutils/docs/ld/Scripts.html.\n"
	"All ELF targets in the linker script with Makefile rules \"%.o: %.s\" must have their sources present\n"
	"at the indicated paths relative to the project root.\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n"
	"    --help - show this message and exit\n"
	"    --version - show the version and exit\n"
	"    -I DIR - look for .include files in DIR too, after the project root (repeatable)\n"
	"    --MD FILE - also write the files that baserom.ips depends on to FILE, as a make rule\n"
	"    --report FILE - also write how much the build still takes from baserom.gba to FILE (- for stdout)\n"
	"    --report-json FILE - also write that report to FILE as JSON (- for stdout)\n"
	"    --map FILE - also draw baserom.gba to FILE as an SVG map of what the build still takes\n"
	"    --badge FILE - also write the share still taken from baserom.gba to FILE as a badge's JSON (- for stdout)\n"
	"    --ips32 - write baserom.ips as an IPS32 patch, for a base ROM used beyond 16 MiB\n"
	"    --rom FILE - the base ROM is FILE instead of baserom.gba\n"
	"    -o FILE - write the patch to FILE instead of baserom.ips\n"
	"    -T FILE - read the linker script FILE instead of ld_script.txt\n"
	"    --gas [SOURCE]... - read SOURCEs (without any, those the linker script places; - is standard input) as the "
	"GNU assembler does\n"
	"    --defsym SYM=VALUE - with --gas, define SYM as the assembler does (repeatable)\n"
	"    --fatal-warnings - with --gas, end the run at the assembler's warnings about a base-ROM statement\n"
	"    -m..., -EL, -EB, -g, --gdwarf-N, --gstabs, --gstabs+, -W, -w, --no-warn, --warn, -K, -a[cdghlmns][=FILE] - "
	"with --gas, taken and ignored\n\n";
// Goes with exit status 0: a project that takes nothing from the base ROM is a success, and no
// patch is written for it.
const std::string NO_HUNKS =
	"No baserom.gba hunks found!\n"
	"If there are baserom.gba hunks in this project,\n"
	"please ping Tobrin on the norvel discord,\n"
	"channel #tessel-help.\n\n";
const std::string CREATED = "IPS file created at baserom.ips\n\n";
// 16 * MiB is 0x1000000, so a ROM of that size has its last byte at 0xFFFFFF, the highest offset
// that the three offset bytes of an IPS record can hold.
const uint64_t MiB = 1 << 20;

// A project whose ld_script.txt picks data/t.s alone.
struct Project {
	// The ROM's bytes are kept in memory as well as on disk, so that a test can build the patch it
	// expects from p.rom. A test that needs the base ROM to end early passes a smaller romSize.
	explicit Project(const std::string& source, uint64_t romSize = 16 * MiB) : rom(romBytes(romSize))
	{
		writeFile(dir / "baserom.gba", rom);
		writeFile(dir / "ld_script.txt", "  .rodata :\n  {\n    data/t.o(.rodata);\n  }\n");
		writeFile(dir / "data/t.s", source);
	}
	// The leading :: is needed: inside the struct, the plain name would find this member, which
	// takes no arguments, and hide the free function.
	RunResult run() { return ::run(ROMQUARRY, {}, dir.path); }
	// Reads the file anew at each call, so it shows the patch as it is at that moment, before or
	// after a run.
	std::string patch() { return readFile(dir / "baserom.ips"); }
	// An earlier run's patch, which a failed run must leave as it was.
	void addOldPatch()
	{
		// Call this once the project's other files are in place and before the run. The listing is
		// taken after the old patch is written, so baserom.ips is part of it and a later
		// difference comes from the run.
		writeFile(dir / "baserom.ips", "old patch");
		before = listDir(dir.path);
	}
	// Needs addOldPatch() first: without it there is no "old patch" to find and `before` is empty,
	// so the last two checks would fail whatever the run did.
	void expectFailure(const RunResult& r, const std::string& err)
	{
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.out, SPLASH);
		EXPECT_EQ(r.err, err);
		EXPECT_EQ(patch(), "old patch");
		// A temporary file left beside the patch would show up here as an extra name.
		EXPECT_EQ(listDir(dir.path), before);
	}
	ScratchDir dir;
	std::string rom;
	std::vector<std::string> before;
};

// The arguments are pasted in unchecked, so malformed directives can be made too: incbin("0x100")
// gives one without a size. Each call makes exactly one line, so in a source of joined calls the
// third directive is reported as data/t.s:3.
std::string incbin(const std::string& arguments)
{
	return "\t.incbin \"baserom.gba\", " + arguments + "\n";
}

// --- the command line ---

class HelpTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HelpTest, PrintsBannerAndHelpAndOpensNothing)
{
	// In an empty directory an ordinary run ends with status 1 for want of baserom.gba, so status
	// 0 here shows that help is answered before the project is looked at.
	ScratchDir empty;
	RunResult r = run(ROMQUARRY, GetParam(), empty.path);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, SPLASH + HELP);
	EXPECT_EQ(r.err, "");
	EXPECT_TRUE(listDir(empty.path).empty());
}

// The first argument alone decides. What follows it is not even parsed: the -I after --help lacks
// its directory, yet brings no complaint.
INSTANTIATE_TEST_SUITE_P(Args, HelpTest,
                         ::testing::Values(std::vector<std::string>{"-h"},
                                           std::vector<std::string>{"-h", "extra"},
                                           std::vector<std::string>{"-h", "-h", "x", "y"},
                                           std::vector<std::string>{"--help"},
                                           std::vector<std::string>{"--help", "-I"}));

TEST(RomquarryVersion, PrintsTheBannerAndOpensNothing)
{
	ScratchDir empty;
	// As with help, an incomplete -I after the option goes unnoticed.
	for (const auto& args : {std::vector<std::string>{"--version"}, std::vector<std::string>{"--version", "-I"}}) {
		RunResult r = run(ROMQUARRY, args, empty.path);
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.out, SPLASH);
		EXPECT_EQ(r.err, "");
	}
	EXPECT_TRUE(listDir(empty.path).empty());
}

class NotHelpTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(NotHelpTest, RunsAsWithoutArguments)
{
	ScratchDir empty;
	RunResult r = run(ROMQUARRY, GetParam(), empty.path);
	// Both input files are absent but the message names baserom.gba, which fixes the order: the
	// base ROM is opened before the linker script. The arguments themselves draw no message.
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, SPLASH);
	EXPECT_EQ(r.err, "unable to open \"baserom.gba\" for reading\n"
	                 "  No such file or directory\n"
	                 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n");
}

// Help and version count only as the first argument and only when spelled exactly: "x --help",
// "-help", "-H" and "-hx" all run as if nothing had been given, and so does an empty argument.
INSTANTIATE_TEST_SUITE_P(Args, NotHelpTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"x", "--help"},
                                           std::vector<std::string>{"x", "--version"}, std::vector<std::string>{"-help"},
                                           std::vector<std::string>{"-H"}, std::vector<std::string>{"-hx"},
                                           std::vector<std::string>{"x"}, std::vector<std::string>{"x", "-h"},
                                           std::vector<std::string>{""}));

TEST(RomquarryInputs, MissingLinkerScript)
{
	ScratchDir dir;
	// Three bytes are enough, because the base ROM's size plays no part until a directive asks for
	// a span of it.
	writeFile(dir / "baserom.gba", "rom");
	RunResult r = run(ROMQUARRY, {}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, SPLASH);
	EXPECT_EQ(r.err, "unable to open \"ld_script.txt\" for reading\n"
	                 "  No such file or directory\n"
	                 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n");
}

TEST(RomquarryInputs, ScriptWithoutBaseRomLeavesAnOldPatchAlone)
{
	// The first script names nothing. The second names objects under asm/ and src/ whose sources
	// do not exist, and the run still succeeds, so those are not opened. The third does lead to
	// data/t.s, where no directive takes from the base ROM.
	for (const std::string& script : {std::string(""), std::string("  asm/a.o(.text);\n  src/b.o(.rodata);\n"),
	                                  std::string("  data/t.o(.rodata);\n")}) {
		ScratchDir dir;
		writeFile(dir / "baserom.gba", romBytes(64));
		writeFile(dir / "ld_script.txt", script);
		// The .incbin quotes another file, which also does not exist here: it has to be passed
		// over, neither counted as a hunk nor opened.
		writeFile(dir / "data/t.s", "\t.incbin \"gfx/a.bin\"\n.4byte 0\n");
		writeFile(dir / "baserom.ips", "old patch");
		RunResult r = run(ROMQUARRY, {}, dir.path);
		EXPECT_EQ(r.status, 0) << script;
		EXPECT_EQ(r.out, SPLASH + NO_HUNKS);
		EXPECT_EQ(r.err, "");
		EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch");
	}
}

// --- failures of the scans: exact message, status 1, old patch kept ---

struct FailureCase {
	// Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
	// and must be unique within its instantiation.
	const char* name;
	std::string script; // empty: picks data/t.s alone
	// Paths in the project with their contents. Left empty, data/t.s does not exist, which is
	// itself one of the cases.
	std::map<std::string, std::string> files;
	// The whole of standard error, context lines included, not just a part to look for.
	std::string err;
};

class ScanFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScanFailureTest, ReportsAndKeepsTheOldPatch)
{
	const FailureCase& c = GetParam();
	ScratchDir dir;
	// Far smaller than many offsets in the cases below. Those still report the encodable limit and
	// not a short ROM, since a directive is checked against the format before the ROM's length
	// matters.
	writeFile(dir / "baserom.gba", romBytes(0x1000));
	// The default script has its entry on the first line, hence "named in ld_script.txt:1" in the
	// expected messages.
	writeFile(dir / "ld_script.txt", c.script.empty() ? "\tdata/t.o(.rodata);\n" : c.script);
	for (const auto& file : c.files)
		writeFile(dir / file.first, file.second);
	writeFile(dir / "baserom.ips", "old patch");
	// Taken last, after every file of the case and the old patch are written, so that a leftover
	// file is the only thing that can make the listings differ.
	std::vector<std::string> before = listDir(dir.path);
	RunResult r = run(ROMQUARRY, {}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, SPLASH);
	EXPECT_EQ(r.err, c.err);
	EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch");
	EXPECT_EQ(listDir(dir.path), before);
}

// For cases that need only data/t.s, the file that the default script picks.
std::map<std::string, std::string> source(const std::string& text)
{
	return {{"data/t.s", text}};
}

// `files` counts data/t.s too and must be at least 2, or `last` is put nowhere. chain(3, last)
// gives data/t.s, n1.inc and n2.inc, with `last` as the text of n2.inc.
std::map<std::string, std::string> chain(int files, const std::string& last)
{
	// data/t.s includes n1.inc, which includes n2.inc, ... n<files-1>.inc.
	std::map<std::string, std::string> f{{"data/t.s", ".include \"n1.inc\"\n"}};
	// For 200 files, n198.inc still includes n199.inc, while at i = 199 the test 200 < 200 fails
	// and that file gets `last`.
	for (int i = 1; i < files; i++)
		f["n" + std::to_string(i) + ".inc"] =
			i + 1 < files ? ".include \"n" + std::to_string(i + 1) + ".inc\"\n" : last;
	return f;
}

// 288 characters in all, but each part stays below the usual limit of 255 for one name, so opening
// it fails because the file is missing and not because a name is too long.
const std::string longPath = "data/" + std::string(140, 'l') + "/" + std::string(140, 'm') + ".s";

// The script is read as text, line by line. The path is what stands before the section match,
// without leading blanks, and .o becomes .s, so a comment opener in front is taken into it. On a
// line with both kinds of entry .rodata is looked for first, so the path runs up to that match and
// swallows the gfx_data entry before it. In SourceIsADirectory, writing data/t.s/x is what turns
// data/t.s into a directory.
INSTANTIATE_TEST_SUITE_P(
	Sources, ScanFailureTest,
	::testing::Values(
		FailureCase{"MissingSource", "", {},
		            "unable to open file \"data/t.s\" for reading\n"
		            "  No such file or directory\n"
		            "  named in ld_script.txt:1\n"},
		FailureCase{"LongMissingSource", "  " + longPath.substr(0, longPath.size() - 1) + "o(gfx_data);\n", {},
		            "unable to open file \"" + longPath + "\" for reading\n"
		            "  No such file or directory\n"
		            "  named in ld_script.txt:1\n"},
		FailureCase{"CommentBecomesPartOfThePath", "/* data/foo.o(.rodata); */\n", {},
		            "unable to open file \"/* data/foo.s\" for reading\n"
		            "  No such file or directory\n"
		            "  named in ld_script.txt:1\n"},
		FailureCase{"RodataTestedFirst", "data/foo.o(gfx_data); data/bar.o(.rodata);\n", {},
		            "unable to open file \"data/foo.o(gfx_data); data/bar.s\" for reading\n"
		            "  No such file or directory\n"
		            "  named in ld_script.txt:1\n"},
		FailureCase{"SourceIsADirectory", "", {{"data/t.s/x", ""}},
		            "unable to open file \"data/t.s\" for reading\n  Is a directory\n  named in ld_script.txt:1\n"},
		FailureCase{"IncludeIsADirectory", "", {{"data/t.s", ".include \"data\"\n"}},
		            "unable to open file \"data\" for reading\n"
		            "  Is a directory\n"
		            "  included from data/t.s:1\n"
		            "  named in ld_script.txt:1\n"}),
	[](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The highest end is 0xFFFFFF + 0xFFFF = 0x100FFFE, so 0x10000 bytes from 0xFFFFFF are one too
// many, as are 0xBBB0B9 from 0x454F46, which end at 0x100FFFF. That start is reserved because its
// bytes spell "EOF", the end mark of a patch. Numbers are unsigned 64-bit: -5 reads as
// 0xFFFFFFFFFFFFFFFB, and a size too long for 64 bits stays at the maximum. Adding -1 to 0x454F46
// would wrap to 0x454F45 and seem to fit, so the sum must not be trusted to stay in range. A
// missing size is reported before the offset is tested.
INSTANTIATE_TEST_SUITE_P(
	Directives, ScanFailureTest,
	::testing::Values(
		FailureCase{"NoSize", "", source(incbin("0x100")), "data/t.s:1: malformed incbin\n"
		            "  no size after the offset 0x100: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"},
		FailureCase{"NoSizeOffsetNotTested", "", source(incbin("0x2000000")), "data/t.s:1: malformed incbin\n"
		            "  no size after the offset 0x2000000: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"},
		FailureCase{"ZeroOffsetSkipped", "", source(incbin("0, 0x100")), "data/t.s:1: malformed incbin\n"
		            "  no size after the offset 0x100: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"
		            "  a number written as 0 counts as none\n"},
		FailureCase{"ZeroSizeSkipped", "", source(incbin("0x100, 0")), "data/t.s:1: malformed incbin\n"
		            "  no size after the offset 0x100: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"
		            "  a number written as 0 counts as none\n"},
		FailureCase{"NothingAfterComma", "", source("\n\n.incbin \"baserom.gba\","), "data/t.s:3: malformed incbin\n"
		            "  no offset: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"},
		FailureCase{"OffsetTooLarge", "", source(incbin("0x1000000, 0x20")),
		            "data/t.s:1: offset exceeds encodable limit\n"
		            "  the offset 0x1000000 is above 0xFFFFFF, the last at which an IPS record can start\n"
		            "  a base ROM beyond 16 MiB needs an IPS32 patch: run romquarry with --ips32\n"},
		FailureCase{"OffsetPast32Bits", "", source(incbin("0x100000000, 1")),
		            "data/t.s:1: offset exceeds encodable limit\n"
		            "  the offset 0x100000000 is above 0xFFFFFF, the last at which an IPS record can start\n"},
		FailureCase{"NegativeOffset", "", source(incbin("-5, 1")), "data/t.s:1: offset exceeds encodable limit\n"
		            "  the offset 0xFFFFFFFFFFFFFFFB is above 0xFFFFFF, the last at which an IPS record can start\n"},
		FailureCase{"SizePastLastEnd", "", source(".align 2\n" + incbin("0xFFFFFF, 0x10000")),
		            "data/t.s:2: size exceeds encodable limit\n"
		            "  0x10000 bytes from 0xFFFFFF reach past 0x100FFFE, the end of the last IPS record\n"},
		FailureCase{"NegativeSize", "", source(incbin("0x100, -1")), "data/t.s:1: size exceeds encodable limit\n"
		            "  0xFFFFFFFFFFFFFFFF bytes from 0x100 reach past 0x100FFFE, the end of the last IPS record\n"},
		FailureCase{"SizePast64Bits", "", source(incbin("0x100, 99999999999999999999999")),
		            "data/t.s:1: size exceeds encodable limit\n"
		            "  0xFFFFFFFFFFFFFFFF bytes from 0x100 reach past 0x100FFFE, the end of the last IPS record\n"},
		FailureCase{"ReservedStartDoesNotWrap", "", source(incbin("0x454F46, -1")),
		            "data/t.s:1: size exceeds encodable limit\n"
		            "  0xFFFFFFFFFFFFFFFF bytes from 0x454F46 reach past 0x100FFFE, the end of the last IPS record\n"},
		FailureCase{"ReservedStartGrowsPastLimit", "", source(incbin("0x454F46, 0xBBB0B9")),
		            "data/t.s:1: size exceeds encodable limit\n"
		            "  0xBBB0B9 bytes from 0x454F46 reach past 0x100FFFE, the end of the last IPS record\n"},
		FailureCase{"FirstErrorEndsTheRun", "", source(incbin("0x10, 1") + incbin("0x10") + incbin("-1, 1")),
		            "data/t.s:2: malformed incbin\n"
		            "  no size after the offset 0x10: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"}),
	[](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
	Includes, ScanFailureTest,
	::testing::Values(
		FailureCase{"NoQuotes", "", source(".include data/a.inc\n"), "data/t.s:1: malformed include\n"
		            "  no opening quote: expected .include \"FILE\"\n"},
		FailureCase{"NoClosingQuote", "", source("\n.include \"data/a.inc\n"), "data/t.s:2: malformed include\n"
		            "  no closing quote: expected .include \"FILE\"\n"},
		FailureCase{"InAComment", "", source("@ see .include rules\n"), "data/t.s:1: malformed include\n"
		            "  no opening quote: expected .include \"FILE\"\n"},
		FailureCase{"EmptyPath", "", source(".include \"\"\n"), "unable to open file \"\" for reading\n"
		            "  No such file or directory\n"
		            "  included from data/t.s:1\n"
		            "  named in ld_script.txt:1\n"
		            "  the path between the quotes is empty\n"},
		FailureCase{"MissingInclude", "", source(".include \"data/gone.inc\"\n"),
		            "unable to open file \"data/gone.inc\" for reading\n"
		            "  No such file or directory\n"
		            "  included from data/t.s:1\n"
		            "  named in ld_script.txt:1\n"
		            "  looked in: the project root\n  hint: add -I with the directory that holds data/gone.inc\n"},
		FailureCase{"ErrorNamesIncludedFileAsWritten", "",
		            {{"data/t.s", "\n\n.include \"./data/../data/a.inc\"\n"},
		             {"data/a.inc", std::string(11, '\n') + incbin("0x100")}},
		            "./data/../data/a.inc:12: malformed incbin\n"
		            "  no size after the offset 0x100: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"},
		FailureCase{"IncludesItself", "", source(".include \"data/t.s\"\n"),
		            "data/t.s:1: include nested too deeply\n"
		            "  200 sources are open at once: does a file include itself, directly or through others?\n"},
		FailureCase{"Cycle", "", {{"data/t.s", ".include \"data/u.inc\"\n"}, {"data/u.inc", "\n.include \"data/t.s\"\n"}},
		            "data/u.inc:2: include nested too deeply\n"
		            "  200 sources are open at once: does a file include itself, directly or through others?\n"},
		FailureCase{"IncludeIn200thFile", "", chain(200, ".include \"x.inc\"\n"),
		            "n199.inc:1: include nested too deeply\n"
		            "  200 sources are open at once: does a file include itself, directly or through others?\n"},
		FailureCase{"MalformedIncludeIn200thFile", "", chain(200, ".include \"x.inc\n"),
		            "n199.inc:1: malformed include\n  no closing quote: expected .include \"FILE\"\n"}),
	[](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// --- the patch ---

TEST(RomquarryPatch, SingleRecordLayout)
{
	Project p(incbin("0x123456, 0x800"));
	RunResult r = p.run();
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, SPLASH + CREATED);
	EXPECT_EQ(r.err, "");
	std::string patch = p.patch();
	// 5 bytes of "PATCH", 3 of offset, 2 of size, 0x800 = 2048 of data and 3 of "EOF" make 2061;
	// the data therefore ends at 2058.
	ASSERT_EQ(patch.size(), 2061u);
	// The length 10 is needed because the low size byte is zero: without it the string would end
	// before that byte.
	EXPECT_EQ(patch.substr(0, 10), std::string("PATCH\x12\x34\x56\x08\x00", 10));
	EXPECT_EQ(patch.substr(10, 0x800), p.rom.substr(0x123456, 0x800));
	EXPECT_EQ(patch.substr(2058), "EOF");
}

TEST(RomquarryPatch, RecordsSortedFullAndOverlapping)
{
	// The records come out by offset, whatever the order of the directives. The spans at 0x1000
	// and 0x1010 share 16 bytes and still stay two records, and 0xFFFF is the most that one record
	// can hold.
	Project p(incbin("0x300000, 0xFFFF") + incbin("0x1000, 0x20") + incbin("0x1010, 0x20") +
	          incbin("0x200, 3"));
	ASSERT_EQ(p.run().status, 0);
	EXPECT_EQ(p.patch(), makePatch({{0x200, 3}, {0x1000, 0x20}, {0x1010, 0x20}, {0x300000, 0xFFFF}}, p.rom));
}

TEST(RomquarryPatch, RecordEndingAtTheLastByteOfTheRom)
{
	// 0xFFFFF0 + 0x10 = 0x1000000, exactly the size of the ROM: a span may end at the end of the
	// file, and only one that goes further is refused.
	Project p(incbin("0xFFFFF0, 0x10"));
	ASSERT_EQ(p.run().status, 0);
	EXPECT_EQ(p.patch(), makePatch({{0xFFFFF0, 0x10}}, p.rom));
}

TEST(RomquarryPatch, BaseRomThatIsNotARegularFileIsRead)
{
	Project p(incbin("0x10, 4") + incbin("0x20000, 0x10"));
	// The regular file has to go first, since symlink() fails where a name already exists.
	std::filesystem::remove(p.dir / "baserom.gba");
	// A device has no length to check the spans against, so the bytes must come from reading it.
	ASSERT_EQ(symlink("/dev/zero", (p.dir / "baserom.gba").c_str()), 0);
	ASSERT_EQ(p.run().status, 0);
	// All the device's bytes are zero, and 0x20010 of them reach just to the end of the last span.
	EXPECT_EQ(p.patch(), makePatch({{0x10, 4}, {0x20000, 0x10}}, std::string(0x20010, '\0')));
}

TEST(RomquarryPatch, SpansBeyondTheBaseRomFailWithRead)
{
	// The directive that starts lowest of those that reach past the end is
	// named, with the base ROM's size.
	struct Case {
		std::string source;
		uint64_t romSize;
		std::string err;
	};
	const std::string wrongRom = ": is it the ROM that the project is built from?\n";
	for (const Case& c :
	     {Case{incbin("0xFFFF00, 0x200"), 16 * MiB,
	           "read\n  data/t.s:1: the span of 0x200 bytes at 0xFFFF00 ends at 0x1000100\n"
	           "  baserom.gba has 0x1000000 bytes" + wrongRom},
	      Case{incbin("0x900000, 0x10"), 8 * MiB,
	           "read\n  data/t.s:1: the span of 0x10 bytes at 0x900000 ends at 0x900010\n"
	           "  baserom.gba has 0x800000 bytes" + wrongRom},
	      Case{incbin("0x10, 4") + incbin("0x800000, 1") + incbin("0x7FFFFF, 2") + incbin("0x900000, 1"), 8 * MiB,
	           "read\n  data/t.s:3: the span of 0x2 bytes at 0x7FFFFF ends at 0x800001\n"
	           "  baserom.gba has 0x800000 bytes" + wrongRom + "  3 directives in all reach past its end\n"},
	      Case{incbin("0x10, 4"), 0,
	           "read\n  data/t.s:1: the span of 0x4 bytes at 0x10 ends at 0x14\n  baserom.gba has 0x0 bytes" +
	               wrongRom}}) {
		Project p(c.source, c.romSize);
		p.addOldPatch();
		p.expectFailure(p.run(), c.err);
	}
}

TEST(RomquarryPatch, FullDeviceFailsWithWrite)
{
	// Small patches fail when the stream is closed, large ones at a data write.
	for (const std::string& source : {incbin("0x10, 4"), incbin("0x10, 0x30000")}) {
		Project p(source);
		// Device 1, 7 is /dev/full on Linux: it opens for writing, and each write fails with "No
		// space left on device". Making a node takes privileges that a test run often lacks, hence
		// the skip.
		if (mknod((p.dir / "baserom.ips").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
			GTEST_SKIP() << "cannot make a device node for /dev/full here";
		RunResult r = p.run();
		// expectFailure() would not do here: it reads the patch back, and reading this device
		// yields zero bytes without end.
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.out, SPLASH);
		EXPECT_EQ(r.err, "write\n  writing baserom.ips: No space left on device\n");
	}
}

TEST(RomquarryPatch, FailedWriteLeavesTheOldPatchAndNoTemporaryFile)
{
	// A 269-byte patch fails when it is flushed at the end, a large one at a
	// data write.
	struct Case {
		std::string source;
		long limit;
	};
	// Each limit is below the size of its patch: 200 bytes against 269, and 0x8000 against more
	// than 0x30000.
	for (const Case& c : {Case{incbin("0x10, 0x100"), 200}, Case{incbin("0x10, 0x30000"), 0x8000}}) {
		Project p(c.source);
		p.addOldPatch();
		// Going past this limit raises SIGXFSZ, which by default kills the process. A status of 1
		// with a message is possible only where the signal is ignored or caught, so that the write
		// fails with an error instead.
		p.expectFailure(runWithLimit(ROMQUARRY, {}, p.dir.path, RLIMIT_FSIZE, c.limit),
		                "write\n  writing baserom.ips: File too large\n");
	}
}

TEST(RomquarryPatch, ReplacedPatchKeepsItsPermissions)
{
	Project p(incbin("0x10, 4"));
	writeFile(p.dir / "baserom.ips", "old patch");
	// 0640 is not what a new file gets under the common umask 022, which gives 0644, so a patch
	// put in place as a new file without the old mode would be noticed.
	chmod((p.dir / "baserom.ips").c_str(), 0640);
	ASSERT_EQ(p.run().status, 0);
	EXPECT_EQ(fileMode(p.dir / "baserom.ips"), 0640);
	EXPECT_EQ(p.patch(), makePatch({{0x10, 4}}, p.rom));
}

TEST(RomquarryPatch, NewPatchGetsTheUmasksPermissions)
{
	for (mode_t mask : {mode_t(022), mode_t(077)}) {
		Project p(incbin("0x10, 4"));
		// The child process inherits the umask. It is set after the project's files are made and
		// put back right after the run, before an ASSERT can leave the test and let the mask reach
		// later tests.
		mode_t old = umask(mask);
		RunResult r = p.run();
		umask(old);
		ASSERT_EQ(r.status, 0);
		// 0644 for the mask 022 and 0600 for 077, so a temporary file's private mode must not be
		// left on the patch.
		EXPECT_EQ(fileMode(p.dir / "baserom.ips"), int(0666 & ~mask));
		// The exact listing also shows that no temporary file stays behind after a run that
		// succeeds.
		EXPECT_EQ(listDir(p.dir.path), (std::vector<std::string>{"baserom.gba", "baserom.ips", "data", "ld_script.txt"}));
	}
}

TEST(RomquarryPatch, DirectoryAtThePatchIsAnOpenFailure)
{
	Project p(incbin("0x10, 4"));
	// The run has to report that the patch cannot be opened, not a failed write later on.
	std::filesystem::create_directory(p.dir / "baserom.ips");
	RunResult r = p.run();
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"baserom.ips\" for writing\n");
}

TEST(RomquarryPatch, ReadOnlyPatchIsRefused)
{
	// Permission bits do not hold root back, so the refusal could not be seen.
	if (geteuid() == 0)
		GTEST_SKIP() << "root may write any file";
	Project p(incbin("0x10, 4"));
	writeFile(p.dir / "baserom.ips", "old patch");
	// Replacing a file by renaming another over it needs write permission on the directory only,
	// so the old patch's own mode has to be respected on purpose for this run to fail.
	chmod((p.dir / "baserom.ips").c_str(), 0444);
	RunResult r = p.run();
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"baserom.ips\" for writing\n");
	EXPECT_EQ(p.patch(), "old patch");
}

} // namespace
