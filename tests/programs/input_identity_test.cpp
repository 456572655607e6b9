// What romquarry counts as its inputs, run as a user (or someone who hands
// it a hostile project) meets it: standard input is the file behind it, one
// file reached by two spellings is one input, a NUL ends an include's name,
// a base ROM without a size has no figures, and another name of the base
// ROM is an input by that name.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"
#include "texts.h"

namespace {

const std::string READ_BY_RUN = "  writing it would replace what the run reads: name another file\n";

// A 4 KiB base ROM, a linker script that places data/t.s, and the files
// given.
void setUp(ScratchProject& p, const Files& files)
{
	p.writeRom(0x1000);
	p.writeFiles({{"ld_script.txt", T_SCRIPT}});
	p.writeFiles(files);
}

// romquarry with standard input read from the project's file `input`, as
// the shell's "<" gives it.
RunResult runFrom(const ScratchProject& p, const std::string& input, const std::vector<std::string>& args)
{
	std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" < " + input, ROMQUARRY};
	shell.insert(shell.end(), args.begin(), args.end());
	return run("/bin/sh", shell, p.dir.path);
}

const std::string A_S = ".incbin \"baserom.gba\", 0x10, 4\n";

TEST(InputIdentity, StandardInputIsTheFileBehindIt)
{
	// The same source as "-" and as /dev/stdin: each output that is the
	// file behind standard input is refused, whatever its name.
	for (const char* source : {"-", "/dev/stdin"}) {
		for (const char* option : {"-o", "--MD", "--report", "--report-json"}) {
			SCOPED_TRACE(std::string(source) + " " + option);
			ScratchProject p;
			setUp(p, Files{{"data/t.s", ""}, {"data/a.s", A_S}});
			p.noteFiles();
			RunResult r = runFrom(p, "data/a.s", {"--gas", source, option, "data/a.s"});
			p.expectFailure(r, "unable to write \"data/a.s\": it is read by this run\n" + READ_BY_RUN);
			EXPECT_EQ(readFile(p.dir / "data/a.s"), A_S);
		}
	}
}

TEST(InputIdentity, AnOutputNamedDashIsAFileOfThatName)
{
	// "-" read as a source names no file: -o - and --MD - write a file "-".
	ScratchProject p;
	setUp(p, Files{{"data/t.s", ""}, {"data/a.s", A_S}});
	RunResult r = runFrom(p, "data/a.s", {"--gas", "-", "-o", "-"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + "IPS file created at -\n\n");
	EXPECT_EQ(readFile(p.dir / "-"), makePatch({{0x10, 4}}, p.rom));
	std::filesystem::remove(p.dir / "-");
	r = runFrom(p, "data/a.s", {"--gas", "-", "--MD", "-"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(readFile(p.dir / "-"), "baserom.ips: baserom.gba\n");
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), makePatch({{0x10, 4}}, p.rom));
}

TEST(InputIdentity, TwoSpellingsOfAFileAreOneFile)
{
	// Both readings: the directive is counted once and the file named once,
	// as first opened.
	const std::string report = "Base ROM       baserom.gba, 4096 bytes\n"
	                           "Still taken    4 bytes, 0.10% of the ROM\n"
	                           "Directives     1\n";
	for (bool gas : {false, true}) {
		SCOPED_TRACE(gas ? "--gas" : "plain");
		ScratchProject p;
		setUp(p, Files{{"data/t.s", ".include \"data/inc.inc\"\n.include \"./data/inc.inc\"\n"}, {"data/inc.inc", A_S}});
		std::vector<std::string> args = {"--report", "r.txt", "--MD", "d.d"};
		if (gas)
			args.insert(args.begin(), "--gas");
		RunResult r = p.run(args);
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(readFile(p.dir / "r.txt").substr(0, report.size()), report);
		EXPECT_EQ(readFile(p.dir / "r.txt").find("./data"), std::string::npos);
		EXPECT_EQ(readFile(p.dir / "d.d"), "baserom.ips: ld_script.txt baserom.gba \\\n data/t.s \\\n data/inc.inc\n"
		                                   "\ndata/t.s:\n\ndata/inc.inc:\n");
	}
}

TEST(InputIdentity, AnOutputThatIsAnIncludedFileByAHardLinkIsRefused)
{
	for (bool gas : {false, true}) {
		SCOPED_TRACE(gas ? "--gas" : "plain");
		ScratchProject p;
		setUp(p, Files{{"data/t.s", ".include \"data/inc.inc\"\n"}, {"data/inc.inc", A_S}});
		ASSERT_EQ(link((p.dir / "data/inc.inc").c_str(), (p.dir / "inc.d").c_str()), 0);
		std::vector<std::string> args = {"--MD", "inc.d"};
		if (gas)
			args.insert(args.begin(), "--gas");
		p.noteFiles();
		RunResult r = p.run(args);
		p.expectFailure(r, "unable to write \"inc.d\": it is read by this run\n" + READ_BY_RUN);
		EXPECT_EQ(readFile(p.dir / "data/inc.inc"), A_S);
	}
}

TEST(InputIdentity, AnIncludeNameEndsAtANul)
{
	// The assembler opens data/inc.inc: that is the name written, and no
	// NUL reaches the dependency file or the report.
	ScratchProject p;
	setUp(p, Files{{"data/t.s", ".include \"data/inc.inc\\000 evil.s\"\n"}, {"data/inc.inc", A_S}});
	RunResult r = p.run({"--gas", "--MD", "d.d", "--report-json", "r.json"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "d.d"), "baserom.ips: ld_script.txt baserom.gba \\\n data/t.s \\\n data/inc.inc\n"
	                                   "\ndata/t.s:\n\ndata/inc.inc:\n");
	std::string json = readFile(p.dir / "r.json");
	EXPECT_NE(json.find("\"data/inc.inc\""), std::string::npos) << json;
	EXPECT_EQ(json.find("evil"), std::string::npos) << json;
	EXPECT_EQ(json.find("\\u0000"), std::string::npos) << json;
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), makePatch({{0x10, 4}}, p.rom));
}

const std::string NO_SIZE_CONTEXT =
	"  a device or a pipe has no size, and the reports, the map and the badge measure what is taken against it\n"
	"  name a copy of the ROM with --rom, or leave out --report, --report-json, --map and --badge\n";

TEST(InputIdentity, ABaseRomWithoutASizeHasNoReports)
{
	for (bool gas : {false, true}) {
		for (const char* option : {"--report", "--report-json", "--map", "--badge"}) {
			SCOPED_TRACE(std::string(gas ? "--gas " : "") + option);
			ScratchProject p;
			setUp(p, Files{{"data/t.s", ".incbin \"/dev/zero\", 0x10, 4\n"}});
			p.noteFiles();
			std::vector<std::string> args = {"--rom", "/dev/zero", option, "out", "--MD", "d.d"};
			if (gas)
				args.insert(args.begin(), "--gas");
			p.expectFailure(p.run(args), "unable to report on \"/dev/zero\": it has no size\n" + NO_SIZE_CONTEXT);
		}
	}
	// Without them, the plain reading takes the device's bytes, and --gas
	// refuses a span of it.
	ScratchProject p;
	setUp(p, Files{{"data/t.s", ".incbin \"/dev/zero\", 0x10, 4\n"}});
	RunResult r = p.run({"--rom", "/dev/zero"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), makePatch({{0x10, 4}}, std::string(0x14, '\0')));
	r = p.run({"--gas", "--rom", "/dev/zero", "-o", "gas.ips"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(firstLine(r.err), "data/t.s:1: skip (16) or count (4) invalid for file size (0)\n");
	EXPECT_FALSE(fileExists(p.dir / "gas.ips"));
}

// Opens the FIFO at `path` for writing once a reader opens it, and closes
// it at once: the reader sees an empty pipe.
void openFifoOnce(const std::string& path)
{
	int fd = open(path.c_str(), O_WRONLY);
	if (fd >= 0)
		close(fd);
}

TEST(InputIdentity, ABaseRomThatIsAFifoHasNoReportsAndFailsWithSeek)
{
	ScratchProject p;
	setUp(p, Files{{"data/t.s", ".incbin \"fifo.gba\", 0x10, 4\n"}});
	ASSERT_EQ(mkfifo((p.dir / "fifo.gba").c_str(), 0600), 0);
	p.noteFiles();
	std::thread writer(openFifoOnce, p.dir / "fifo.gba");
	p.expectFailure(p.run({"--rom", "fifo.gba", "--report", "r.txt"}),
	                "unable to report on \"fifo.gba\": it has no size\n" + NO_SIZE_CONTEXT);
	writer.join();
	std::thread again(openFifoOnce, p.dir / "fifo.gba");
	RunResult r = p.run({"--rom", "fifo.gba"});
	again.join();
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(firstLine(r.err), "seek\n");
	EXPECT_EQ(listDir(p.dir.path), p.before);
}

TEST(InputIdentity, ALinkToTheBaseRomIsAnInputByItsName)
{
	// data/t.s takes the base ROM's bytes through other.bin.
	for (const char* option : {"--map", "-o", "--report", "--MD"}) {
		SCOPED_TRACE(option);
		ScratchProject p;
		setUp(p, Files{{"data/t.s", ".incbin \"other.bin\", 0x10, 4\n"}});
		ASSERT_EQ(symlink("baserom.gba", (p.dir / "other.bin").c_str()), 0);
		p.noteFiles();
		p.expectFailure(p.run({"--gas", option, "other.bin"}),
		                "unable to write \"other.bin\": it is read by this run\n" + READ_BY_RUN);
		struct stat st;
		ASSERT_EQ(lstat((p.dir / "other.bin").c_str(), &st), 0);
		EXPECT_TRUE(S_ISLNK(st.st_mode));
	}
	ScratchProject p;
	setUp(p, Files{{"data/t.s", ".incbin \"other.bin\", 0x10, 4\n.incbin \"baserom.gba\", 0x20, 4\n"}});
	ASSERT_EQ(symlink("baserom.gba", (p.dir / "other.bin").c_str()), 0);
	RunResult r = p.run({"--gas", "--MD", "d.d"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(p.dir / "d.d"), "baserom.ips: ld_script.txt baserom.gba \\\n data/t.s \\\n other.bin\n"
	                                   "\ndata/t.s:\n\nother.bin:\n");
	EXPECT_EQ(readFile(p.dir / "baserom.ips"), makePatch({{0x10, 4}, {0x20, 4}}, p.rom));
}

} // namespace
