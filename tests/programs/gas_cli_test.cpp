// romquarry --gas and the names of its files, run as a user runs them: the
// patch, the dependency file, standard output and standard error, byte for
// byte, and the status.
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"
#include "texts.h"

namespace {

// Expected spans and messages depend on this size: a directive without a size, or with size zero,
// runs to the ROM's end, so one at 0x20 takes 0xFFE0 bytes and one at 0xFFF0 takes 0x10.
const uint64_t ROM_SIZE = 0x10000;

// The context line behind an unknown option.
const std::string UNKNOWN = "  with --gas, romquarry takes its own options and those of the assembler that --help lists\n";

// A project directory with a base ROM of ROM_SIZE bytes at `romName`.
struct GasProject : ScratchProject {
	explicit GasProject(const Files& files, const std::string& romName = "baserom.gba")
	{
		// With another romName there is no baserom.gba in the project, so a run that fell back to
		// the default name could not pass unnoticed. noteFiles comes last, when the ROM and the
		// sources are already on disk.
		writeRom(ROM_SIZE, romName);
		writeFiles(files);
		noteFiles();
	}
};

TEST(GasCli, SourcesGivenAreEachOneAssembly)
{
	// The symbol of a.s does not carry over into b.s, which sets its own.
	GasProject p(Files{{"data/a.s", "N = 0x10\n.incbin \"baserom.gba\", N, 0x8 - 4\n"},
	              {"data/b.s", ".ifndef N\nN = 0x40\n.endif\n.incbin \"baserom.gba\", N, (2 * 4)\n"}});
	RunResult r = p.run({"--gas", "data/a.s", "data/b.s"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(r.err, "");
	// Had N leaked out of a.s, .ifndef would skip the assignment in b.s and its 8 bytes would come
	// from 0x10 instead of 0x40. The sizes are expressions: 0x8 - 4 gives 4.
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0x10, 4}, {0x40, 8}}));
}

TEST(GasCli, WithoutSourcesTheLinkerScriptPlacesThem)
{
	// The first directive stands behind the comment sign @ and must add nothing; the second shows
	// that the directive's name is matched in capitals too. Its size, 0x210 - 0x200, is 0x10.
	GasProject p(Files{{"ld_script.txt", "  .rodata :\n  {\n    data/t.o(.rodata);\n  }\n"},
	              {"data/t.s", "@ .incbin \"baserom.gba\", 0, 0x100\n.INCBIN \"baserom.gba\", 0x200, 0x210 - 0x200\n"}});
	RunResult r = p.run({"--gas"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0x200, 0x10}}));
}

TEST(GasCli, OtherNamesForTheRomThePatchAndTheScript)
{
	// The directive has no size, so it takes the rest of the ROM: 0x10000 - 0x20 = 0xFFE0 bytes.
	// The object's path in the script keeps its build/x/ prefix when it is turned into the
	// source's path.
	GasProject p(Files{{"ldscript.txt", "    build/x/data/t.o(.rodata);\n"},
	              {"build/x/data/t.s", ".incbin \"base.gba\", 0x20\n"}},
	             "base.gba");
	RunResult r = p.run({"--gas", "--rom", "base.gba", "-o", "out.ips", "-T", "ldscript.txt", "--MD", "out.d"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + "IPS file created at out.ips\n\n");
	EXPECT_EQ(readFile(p.dir / "out.ips"), p.patchOf({{0x20, 0xFFE0}}));
	// The target follows -o, and the script and ROM are listed under the names given. Only the
	// source gets an empty rule of its own.
	EXPECT_EQ(readFile(p.dir / "out.d"), "out.ips: ldscript.txt base.gba \\\n build/x/data/t.s\n\nbuild/x/data/t.s:\n");
	EXPECT_FALSE(fileExists(p.dir / "baserom.ips"));
}

TEST(GasCli, ThePlainReadingTakesTheOtherNamesToo)
{
	// With --rom rom.gba, only directives naming rom.gba count, so the span at 0x10 of baserom.gba
	// must stay out of the patch. The options -o and -T are given here with their values joined
	// on.
	GasProject p(Files{{"linker.ld", "  data/t.o(.rodata);\n"},
	              {"data/t.s", ".incbin \"baserom.gba\", 0x10, 0x10\n.incbin \"rom.gba\", 0x30, 0x4\n"}},
	             "rom.gba");
	RunResult r = p.run({"--rom", "rom.gba", "-oout.ips", "-Tlinker.ld"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + "IPS file created at out.ips\n\n");
	EXPECT_EQ(readFile(p.dir / "out.ips"), p.patchOf({{0x30, 4}}));

	// The only directive names a ROM other than the one chosen, so the run finds no hunks, which
	// is a success with a message and not a failure.
	GasProject none(Files{{"ld_script.txt", "  data/t.o(.rodata);\n"}, {"data/t.s", ".incbin \"baserom.gba\", 1, 1\n"}},
	                "rom.gba");
	r = none.run({"--rom", "rom.gba"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + noHunks("rom.gba"));
}

TEST(GasCli, TheDependencyFileNamesWhatWasRead)
{
	// The ld_script.txt here is a decoy: with a source on the command line it must not be read,
	// and so must not appear among the dependencies. The include is found through -I dir and has
	// to be listed by the path it was opened at, dir/inc/m.inc.
	GasProject p(Files{{"data/a.s", ".include \"inc/m.inc\"\n.incbin \"baserom.gba\", 4, 4\n"},
	              {"dir/inc/m.inc", ".macro m\n.endm\n"},
	              {"ld_script.txt", "not read\n"}});
	RunResult r = p.run({"--gas", "-I", "dir", "--MD", "deps.d", "data/a.s"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "deps.d"),
	          "baserom.ips: baserom.gba \\\n data/a.s \\\n dir/inc/m.inc\n\ndata/a.s:\n\ndir/inc/m.inc:\n");
}

TEST(GasCli, StandardInputWithLineMarkers)
{
	// A line marker gives the file and number of the line after it. The input has no file that
	// make could check, so the dependency file names the ROM alone, neither "-" nor the marker's
	// data/orig.s.
	GasProject p(Files{});
	RunResult r = runWithInput(ROMQUARRY, {"--gas", "--MD", "deps.d", "-"}, p.dir.path,
	                           "# 1 \"data/orig.s\"\n.incbin \"baserom.gba\", 8, 8\n");
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{8, 8}}));
	EXPECT_EQ(readFile(p.dir / "deps.d"), "baserom.ips: baserom.gba\n");

	GasProject q(Files{});
	r = runWithInput(ROMQUARRY, {"--gas", "-"}, q.dir.path, "# 10 \"data/orig.s\"\n\n.incbin \"baserom.gba\", X, 8\n");
	q.expectFailure(r, "data/orig.s:11: symbol `X' is not defined\n");
	r = runWithInput(ROMQUARRY, {"--gas", "-"}, q.dir.path, ".incbin \"baserom.gba\", X, 8\n");
	q.expectFailure(r, "{standard input}:1: symbol `X' is not defined\n");
}

TEST(GasCli, TheAssemblersOtherOptionsAreTakenAndIgnored)
{
	// The directive sits inside .if VERSION == 2, so the patch also proves that --defsym takes
	// effect among the ignored options. No list.txt may appear, although -acdl names it as the
	// listing file.
	GasProject p(Files{{"data/t.s", ".if VERSION == 2\n.incbin \"baserom.gba\", 0x100, 0x10\n.endif\n"}});
	RunResult r = p.run({"--gas", "-mcpu=arm7tdmi", "-mthumb-interwork", "-EL", "-EB", "-g", "--gdwarf-2", "--gstabs",
	                     "--gstabs+", "-W", "-w", "--no-warn", "--warn", "-a", "-acdl=list.txt", "-ahlns",
	                     "--gdwarf-5", "-gdwarf-3", "-gdwarf-sections", "-gdwarf-cie-version=4",
	                     "--fatal-warnings", "--defsym", "VERSION=2", "data/t.s"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0x100, 0x10}}));
	EXPECT_FALSE(fileExists(p.dir / "list.txt"));
}

TEST(GasCli, AWarningIsPrintedAndTheRunGoesOn)
{
	// Count zero means the rest of the ROM: 0x10000 - 0xFFF0 = 0x10 bytes. The same source is in
	// the failure table below with --fatal-warnings, where the warning ends the run.
	GasProject p(Files{{"data/t.s", ".incbin \"baserom.gba\", 0xFFF0, 0\n"}});
	RunResult r = p.run({"--gas", "data/t.s"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(r.err, "data/t.s:1: warning: .incbin count zero: the rest of `baserom.gba' is taken, as the assembler does\n");
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0xFFF0, 0x10}}));
}

// One row of the failure table: the files to write beside the ROM, the arguments, and the text
// expected for the failure. The name only labels the row in a test report.
struct FailureCase {
	const char* name;
	Files files;
	std::vector<std::string> args;
	std::string err;
};

TEST(GasCli, EachFailureEndsTheRunWithItsMessageAndNoPatch)
{
	// Rows that test an option use an empty t.s, so the source itself gives no cause to fail, and
	// rows on a missing value put the option last. In the row past the ROM's end, 0xFFF0 + 0x11 =
	// 0x10001 is one byte too far; the first line of its message gives the same numbers in
	// decimal. The last row has a good span in a.s, yet the error in b.s must still prevent the
	// patch.
	const std::vector<FailureCase> cases = {
		{"unknown option", {{"t.s", ""}}, {"--gas", "-x", "t.s"}, "unknown option \"-x\"\n" + UNKNOWN},
		{"unknown option behind the sources", {{"t.s", ""}}, {"t.s", "--gas", "--frobnicate"},
		 "unknown option \"--frobnicate\"\n" + UNKNOWN},
		// What the assembler refuses too: -K, and DWARF versions it does not
		// know.
		{"-K", {{"t.s", ""}}, {"--gas", "-K", "t.s"}, "unknown option \"-K\"\n" + UNKNOWN},
		{"DWARF version 1", {{"t.s", ""}}, {"--gas", "--gdwarf-1", "t.s"}, "unknown option \"--gdwarf-1\"\n" + UNKNOWN},
		{"DWARF version 6 with one dash", {{"t.s", ""}}, {"--gas", "-gdwarf-6", "t.s"},
		 "unknown option \"-gdwarf-6\"\n" + UNKNOWN},
		{"listing option with other letters", {{"t.s", ""}}, {"--gas", "-az", "t.s"}, "unknown option \"-az\"\n" + UNKNOWN},
		{"missing file after --rom", {}, {"--gas", "--rom"},
		 "missing file after --rom\n  --rom needs the base ROM to take the bytes from: --rom FILE\n"},
		{"missing file after -o", {}, {"-o"},
		 "missing file after -o\n  -o needs the file to write the patch to: -o FILE or -oFILE\n"},
		{"missing file after -T", {}, {"--gas", "-T"},
		 "missing file after -T\n  -T needs the linker script to read: -T FILE or -TFILE\n"},
		{"missing definition", {}, {"--gas", "--defsym"},
		 "missing SYM=VALUE after --defsym\n  --defsym needs the symbol and its value: --defsym SYM=VALUE\n"},
		{"missing value of an assembler option", {}, {"--gas", "--hash-size"},
		 "missing value after an assembler option\n  the assembler's options that take a value take it as the next "
		 "argument or behind =: OPTION VALUE or OPTION=VALUE\n"},
		{"bad joined definition", {{"t.s", ""}}, {"--gas", "--defsym=X", "t.s"},
		 "bad --defsym \"X\": the form is --defsym SYM=VALUE\n"},
		{"bad definition", {{"t.s", ""}}, {"--gas", "--defsym", "X", "t.s"},
		 "bad --defsym \"X\": the form is --defsym SYM=VALUE\n"},
		{"no base ROM of that name", {{"t.s", ""}}, {"--gas", "--rom", "nope.gba", "t.s"},
		 "unable to open \"nope.gba\" for reading\n  No such file or directory\n"
		 "  run romquarry in the project root, which holds nope.gba\n"},
		{"no source of that name", {}, {"--gas", "nope.s"}, "unable to open file \"nope.s\" for reading\n  No such file or directory\n"},
		{"no linker script of that name", {}, {"--gas", "-T", "nope.ld"},
		 "unable to open \"nope.ld\" for reading\n  No such file or directory\n"
		 "  run romquarry in the project root, which holds baserom.gba and nope.ld\n"},
		{"undefined symbol", {{"t.s", ".incbin \"baserom.gba\", 0, SIZE\n"}}, {"--gas", "t.s"},
		 "t.s:1: symbol `SIZE' is not defined\n"},
		{"label", {{"t.s", "start:\n.incbin \"baserom.gba\", start, 4\n"}}, {"--gas", "t.s"},
		 "t.s:2: this needs the value of the label `start', an address that only the assembler knows\n"},
		{"past the end of the base ROM", {{"t.s", ".incbin \"baserom.gba\", 0xFFF0, 0x11\n"}}, {"--gas", "t.s"},
		 "t.s:1: skip (65520) or count (17) invalid for file size (65536)\n"
		 "  the span of 0x11 bytes at 0xFFF0 ends at 0x10001\n"
		 "  baserom.gba has 0x10000 bytes: is it the ROM that the project is built from?\n"},
		{"include not found", {{"t.s", ".include \"macros.inc\"\n"}}, {"--gas", "t.s"},
		 "t.s:1: unable to open file \"macros.inc\" for reading\n  No such file or directory\n"
		 "  looked in: the project root\n  hint: add -I with the directory that holds macros.inc\n"},
		{"conditional left open", {{"t.s", ".ifdef X\n"}}, {"--gas", "t.s"}, "t.s:1: .if is not closed by .endif\n"},
		{"error in a macro", {{"t.s", ".macro blob a\n.incbin \"baserom.gba\", \\a, N\n.endm\nblob 1\n"}},
		 {"--gas", "t.s"}, "t.s:2: symbol `N' is not defined\n  t.s:4: macro called from here\n"},
		{"fatal warning", {{"t.s", ".incbin \"baserom.gba\", 0xFFF0, 0\n"}}, {"--gas", "--fatal-warnings", "t.s"},
		 "t.s:1: warning: .incbin count zero: the rest of `baserom.gba' is taken, as the assembler does (warnings "
		 "are fatal)\n"},
		{"failure in the second source", {{"a.s", ".incbin \"baserom.gba\", 0, 4\n"}, {"b.s", "\n.altmacro\n"}},
		 {"--gas", "a.s", "b.s"},
		 "b.s:2: .altmacro is not supported by this reading: the statements that follow could not be read as the "
		 "assembler reads them\n"},
	};
	for (const FailureCase& c : cases) {
		SCOPED_TRACE(c.name);
		// Each row gets a project of its own, so a file written for one row cannot satisfy another
		// that expects it to be missing.
		GasProject p(c.files);
		p.expectFailure(p.run(c.args), c.err);
	}
}

TEST(GasCli, SpansBeyondWhatAPatchCanCarry)
{
	// A base ROM of 16 MiB and one byte: its last byte cannot be addressed.
	ScratchDir dir;
	// Offset 0x1000000 lies inside this ROM, as its last byte, so the failure comes from the
	// three-byte offset of an IPS record and not from the ROM's end.
	writeFile(dir / "baserom.gba", std::string((16 << 20) + 1, 'x'));
	writeFile(dir / "t.s", "\n.incbin \"baserom.gba\", 0x1000000, 1\n");
	RunResult r = run(ROMQUARRY, {"--gas", "t.s"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "t.s:2: offset exceeds encodable limit\n"
	                 "  the offset 0x1000000 is above 0xFFFFFF, the last at which an IPS record can start\n"
	                 "  a base ROM beyond 16 MiB needs an IPS32 patch: run romquarry with --ips32\n");
	EXPECT_FALSE(fileExists(dir / "baserom.ips"));

	// An IPS32 patch carries it: a record at 0x01000000 of one byte.
	r = run(ROMQUARRY, {"--gas", "--ips32", "t.s"}, dir.path);
	EXPECT_EQ(r.status, 0) << r.err;
	// The length 16 is needed because the text holds zero bytes: 5 for the header, 4 for the
	// offset, 2 for the size, 1 of data and 4 for the end mark. The data byte x is no hex digit,
	// so it also ends the escape \x01 before it.
	EXPECT_EQ(readFile(dir / "baserom.ips"), std::string("IPS32\x01\x00\x00\x00\x00\x01xEEOF", 16));
}

// Includes deeper than the descriptors a process may hold: the run reads
// them all under a limit of 128 descriptors, and goes on in each file after
// the one it includes.
TEST(GasCli, IncludesDeeperThanTheDescriptorLimit)
{
	Files files{{"t.s", ".include \"inc/d0.s\"\n.incbin \"baserom.gba\", 0x800, 4\n"}};
	const int depth = 300;
	for (int i = 0; i < depth; i++) {
		// The include comes before the file's own directive, so each directive is reached only
		// after the run has returned from the deeper files. File i takes 2 bytes at 2 * i; the 300
		// files together cover 0 to 600 without a gap, which makes one record, well short of the
		// span at 0x800.
		std::string next = i + 1 < depth ? ".include \"inc/d" + std::to_string(i + 1) + ".s\"\n" : "";
		files.push_back({"inc/d" + std::to_string(i) + ".s",
		                 next + ".incbin \"baserom.gba\", " + std::to_string(i * 2) + ", 2\n"});
	}
	GasProject p(files);
	struct rlimit saved;
	ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
	// The tool inherits the limit from this process. Only the soft limit is lowered, so it can be
	// raised again without privileges.
	struct rlimit low = saved;
	low.rlim_cur = 128;
	ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
	RunResult r = p.run({"--gas", "t.s"});
	// Restored before any expectation is checked, so that reading the patch and the tests that
	// follow have the old limit back.
	setrlimit(RLIMIT_NOFILE, &saved);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0, depth * 2}, {0x800, 4}}));
}

TEST(GasCli, WithoutGasOtherArgumentsAreStillIgnored)
{
	// Without --gas the source comes from the linker script, and the data/t.s among the arguments
	// is ignored like the rest. The same -x is an unknown option in the failure table, where --gas
	// is given.
	GasProject p(Files{{"ld_script.txt", "  data/t.o(.rodata);\n"}, {"data/t.s", ".incbin \"baserom.gba\", 0x10, 0x10\n"}});
	RunResult r = p.run({"-x", "data/t.s", "--defsym", "X=1", "-mthumb"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0x10, 0x10}}));
}

// A directive expanded many times, and directives whose spans overlap or
// lie inside each other, give each byte once: the records of their union.
TEST(GasCli, RepeatedAndOverlappingSpansGiveEachByteOnce)
{
	// The repeats cover 0x100 to 0x140 and the first blob goes on to 0x160, with the second inside
	// it: 0x60 bytes in all. The .irp spans reach 0x1030 at most, and the span in b.s runs from
	// 0x1008 to 0x1108, so the union is 0x108 bytes from 0x1000 and merging has to work across
	// sources.
	GasProject p(Files{{"data/a.s", ".macro blob off, size\n\t.incbin \"baserom.gba\", \\off, \\size\n.endm\n"
	                                ".rept 50\n\t.incbin \"baserom.gba\", 0x100, 0x40\n.endr\n"
	                                "\tblob 0x120, 0x40\n\tblob 0x130, 0x8\n"
	                                ".irp n, 1, 2, 3\n\t.incbin \"baserom.gba\", 0x1000, 0x10 * \\n\n.endr\n"},
	                    {"data/b.s", "\t.incbin \"baserom.gba\", 0x1008, 0x100\n\t.incbin \"baserom.gba\", 0x2000, 4\n"}});
	RunResult r = p.run({"--gas", "data/a.s", "data/b.s"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), p.patchOf({{0x100, 0x60}, {0x1000, 0x108}, {0x2000, 4}}));
}

} // namespace
