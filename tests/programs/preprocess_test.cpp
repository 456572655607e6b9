// romquarry --gas --preprocess as a project's build runs it: each source
// read through the C preprocessor (cpp), with a sed script standing in for
// the text preprocessor in front of it, the commands running side by side.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "texts.h"

namespace {

const uint64_t ROM_SIZE = 0x10000;

struct Preprocessed : ::testing::Test {
	void SetUp() override
	{
		if (findOnPath("cpp").empty())
			GTEST_SKIP() << "cpp is not installed, so nothing is read through it";
		writeFile(dir / "baserom.gba", romBytes(ROM_SIZE));
	}
	RunResult quarry(const std::vector<std::string>& args) { return run(ROMQUARRY, args, dir.path); }
	ScratchDir dir;
};

// The patch romquarry writes for `records` (in offset order, none touching).
std::string patchOf(const std::vector<Span>& records)
{
	return makePatch(records, romBytes(ROM_SIZE));
}

TEST_F(Preprocessed, DependencyFileAndReportNameTheFilesTheMarkersName)
{
	writeFile(dir / "data/maps.s", "#include <consts.h>\n"
	                               ".incbin \"baserom.gba\", 0x100, 0x10\n"
	                               "#include \"maps/headers.inc\"\n"
	                               ".include \"data/events.inc\"\n"
	                               "#include \"maps/headers.inc\"\n");
	writeFile(dir / "include/consts.h", "#define HEADERS 0x400\n");
	writeFile(dir / "data/maps/headers.inc", "@ map headers\n.incbin \"baserom.gba\", HEADERS, 0x20\n");
	writeFile(dir / "data/events.inc", ".incbin \"baserom.gba\", 0x600, 8\n");
	// cpp reads /usr/include/stdc-predef.h first, a system header (flag 3),
	// and names <built-in> and <command-line>: none of them is a dependency.
	RunResult r = quarry({"--gas", "--preprocess", "cpp -I include {}", "--MD", "deps.d", "--report", "report.txt",
	                      "data/maps.s"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(readFile(dir / "deps.d"), "baserom.ips: baserom.gba \\\n data/maps.s \\\n include/consts.h \\\n"
	                                    " data/maps/headers.inc \\\n data/events.inc\n\n"
	                                    "data/maps.s:\n\ninclude/consts.h:\n\ndata/maps/headers.inc:\n\n"
	                                    "data/events.inc:\n");
	std::string report = readFile(dir / "report.txt");
	for (const char* line : {"0x000400     32  data/maps/headers.inc:2\n", "0x000100     16  data/maps.s:2\n",
	                         "0x000600      8  data/events.inc:1\n"})
		EXPECT_NE(report.find(line), std::string::npos) << line << "in:\n" << report;
	// headers.inc is included twice: its bytes are in the patch once.
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf({{0x100, 0x10}, {0x400, 0x20}, {0x600, 8}}));
}

// The source on the command's standard input: cpp names it <stdin>, and
// messages name the source; a sed script in front as the text stage.
TEST_F(Preprocessed, MarkersOfStandardInputNameTheSource)
{
	writeFile(dir / "pre.sed", "s/^\\.incrom /.incbin \"baserom.gba\", /\n");
	writeFile(dir / "a.s", ".word 1\n\n.incrom NOPE, 4\n");
	RunResult r = quarry({"--gas", "--preprocess", "sed -f pre.sed | cpp", "a.s"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "a.s:3: symbol `NOPE' is not defined\n");
	EXPECT_FALSE(fileExists(dir / "baserom.ips"));

	writeFile(dir / "a.s", "#define NOPE 0x30\n.incrom NOPE, 4\n");
	r = quarry({"--gas", "--preprocess", "sed -f pre.sed | cpp", "--MD", "deps.d", "a.s"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf({{0x30, 4}}));
	EXPECT_EQ(readFile(dir / "deps.d"), "baserom.ips: baserom.gba \\\n a.s\n\na.s:\n");
}

// A command that fails stops the run with its status or signal, the command
// as given and the end of its standard error; nothing is written.
TEST_F(Preprocessed, FailedCommandsWriteNothing)
{
	struct Case {
		const char* command;
		const char* source;
		const char* message;
	};
	const Case cases[] = {
		{"cpp -fno-diagnostics-show-caret {}", "#include \"nope.inc\"\n",
		 "a.s: preprocessing failed (status 1)\n"
		 "  the command: cpp -fno-diagnostics-show-caret {}\n"
		 "  the last lines of its standard error:\n"
		 "  a.s:1:10: fatal error: nope.inc: No such file or directory\n"
		 "  compilation terminated.\n"},
		{"cat {}; kill -9 $$", ".incbin \"baserom.gba\", 0, 4\n",
		 "a.s: preprocessing failed (signal 9, Killed)\n"
		 "  the command: cat {}; kill -9 $$\n"},
		{"cat; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo line $i >&2; done; exit 3",
		 ".incbin \"baserom.gba\", 0, 4\n",
		 "a.s: preprocessing failed (status 3)\n"
		 "  the command: cat; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo line $i >&2; done; exit 3\n"
		 "  the last lines of its standard error:\n"
		 "  line 3\n  line 4\n  line 5\n  line 6\n  line 7\n  line 8\n  line 9\n  line 10\n  line 11\n"
		 "  line 12\n"},
	};
	for (const Case& c : cases) {
		writeFile(dir / "a.s", c.source);
		writeFile(dir / "baserom.ips", "old patch");
		writeFile(dir / "deps.d", "old rule");
		std::vector<std::string> before = listDir(dir.path);
		RunResult r = quarry({"--gas", "--preprocess", c.command, "--MD", "deps.d", "a.s"});
		EXPECT_EQ(r.status, 1) << c.command;
		EXPECT_EQ(r.out, QUARRY_SPLASH) << c.command;
		EXPECT_EQ(r.err, c.message) << c.command;
		EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch") << c.command;
		EXPECT_EQ(readFile(dir / "deps.d"), "old rule") << c.command;
		EXPECT_EQ(listDir(dir.path), before) << c.command;
	}
	// A command the shell cannot find, and a source that does not open for
	// a command that reads it on its standard input.
	RunResult r = quarry({"--gas", "--preprocess", "no-such-preprocessor {}", "a.s"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(firstLine(r.err), "a.s: preprocessing failed (status 127)\n");
	EXPECT_TRUE(restIsContext(r.err)) << r.err;
	EXPECT_NE(r.err.find("no-such-preprocessor"), std::string::npos) << r.err;
	r = quarry({"--gas", "--preprocess", "cpp", "gone.s"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"gone.s\" for reading\n  No such file or directory\n");
}

TEST_F(Preprocessed, StandardErrorOfACommandThatSucceedsIsPassedThrough)
{
	writeFile(dir / "a.s", ".incbin \"baserom.gba\", 8, 8\n");
	writeFile(dir / "b.s", ".incbin \"baserom.gba\", 32, 8\n");
	RunResult r = quarry({"--gas", "--preprocess", "echo note on {} >&2; cat {}", "a.s", "b.s"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "note on a.s\nnote on b.s\n");
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf({{8, 8}, {32, 8}}));
}

TEST_F(Preprocessed, SourcePathsAndCommandLineOptions)
{
	RunResult r = quarry({"--gas", "--preprocess", "cpp"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(firstLine(r.err), "--preprocess needs the sources to read through it\n");
	r = quarry({"--gas", "a.s", "--preprocess"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(firstLine(r.err), "missing command after --preprocess\n");
	// {} is the path quoted for the shell, whatever it holds.
	writeFile(dir / "it's $HOME.s", ".incbin \"baserom.gba\", 0x40, 4\n");
	r = quarry({"--gas", "--preprocess", "cpp -P {}", "--MD", "deps.d", "it's $HOME.s"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf({{0x40, 4}}));
	EXPECT_EQ(readFile(dir / "deps.d"), "baserom.ips: baserom.gba \\\n it's\\ $$HOME.s\n\nit's\\ $$HOME.s:\n");
	// The source "-" is the run's standard input, named by {} or not.
	for (const char* command : {"cpp {}", "cpp"}) {
		r = runWithInput(ROMQUARRY, {"--gas", "--preprocess", command, "--MD", "deps.d", "-"}, dir.path,
		                 "#define AT 0x50\n.incbin \"baserom.gba\", AT, 2\n");
		ASSERT_EQ(r.status, 0) << command << ": " << r.err;
		EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf({{0x50, 2}})) << command;
		EXPECT_EQ(readFile(dir / "deps.d"), "baserom.ips: baserom.gba\n") << command;
	}
}

// Without --gas, --preprocess and its command are passed over with the
// other arguments, as before; the plain reading takes what it always took.
TEST_F(Preprocessed, PlainReadingPassesOverIt)
{
	writeFile(dir / "ld_script.txt", "  .rodata :\n  {\n    data/a.o(.rodata);\n  }\n");
	writeFile(dir / "data/a.s", "#if 0\n.incbin \"baserom.gba\", 0x10, 4\n#endif\n");
	RunResult r = quarry({"--preprocess", "false"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf({{0x10, 4}}));
}

// Sources whose commands end in the reverse of their order: the patch and
// the dependency file are those of any other order, and the messages come in
// the order of the sources.
TEST_F(Preprocessed, ResultsDoNotDependOnWhenCommandsFinish)
{
	const int sources = 8;
	std::vector<std::string> args = {"--gas", "--preprocess",
	                                 "sleep $(sed -n '1s/^@ //p' {}); echo done {} >&2; cpp {}", "--MD", "deps.d"};
	std::string rule = "baserom.ips: baserom.gba", phony, notes;
	std::vector<Span> records;
	for (int i = 0; i < sources; i++) {
		std::string name = "s" + std::to_string(i) + ".s";
		std::ostringstream text;
		text << "@ 0." << (sources - i) << "\n#define AT " << (0x1000 - 0x100 * i) << "\n"
		     << ".incbin \"baserom.gba\", AT, 16\n";
		writeFile(dir / name, text.str());
		args.push_back(name);
		rule += " \\\n " + name;
		phony += "\n" + name + ":\n";
		notes += "done " + name + "\n";
		records.insert(records.begin(), Span{uint32_t(0x1000 - 0x100 * i), 16});
	}
	RunResult r = quarry(args);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, notes);
	EXPECT_EQ(readFile(dir / "deps.d"), rule + "\n" + phony);
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf(records));
}

TEST_F(Preprocessed, AHundredSources)
{
	std::vector<std::string> args = {"--gas", "--preprocess", "sed -f pre.sed {} | cpp -", "--MD", "deps.d"};
	writeFile(dir / "pre.sed", "s/^\\.incrom /.incbin \"baserom.gba\", /\n");
	std::string rule = "baserom.ips: baserom.gba", phony;
	std::vector<Span> records;
	for (int i = 0; i < 100; i++) {
		std::string name = "src/file" + std::to_string(i) + ".s";
		writeFile(dir / name, "#define N " + std::to_string(i) + "\n#if N % 10 != 7\n.incrom N * 0x100, 0x10\n#endif\n");
		args.push_back(name);
		rule += " \\\n " + name;
		phony += "\n" + name + ":\n";
		if (i % 10 != 7)
			records.push_back(Span{uint32_t(i * 0x100), 0x10});
	}
	RunResult r = quarry(args);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(readFile(dir / "deps.d"), rule + "\n" + phony);
	EXPECT_EQ(readFile(dir / "baserom.ips"), patchOf(records));
}

// A signal while the commands still run: the run ends them, waits for
// them and ends by the signal, every output as it was.
TEST_F(Preprocessed, InterruptedRunEndsItsCommands)
{
	std::vector<std::string> args = {"--gas", "--preprocess", "echo $$ >>pids; exec sleep 60", "--MD", "deps.d"};
	for (int i = 0; i < 20; i++) {
		std::string name = "s" + std::to_string(i) + ".s";
		writeFile(dir / name, ".incbin \"baserom.gba\", 0, 4\n");
		args.push_back(name);
	}
	for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
		writeFile(dir / "baserom.ips", "old patch");
		writeFile(dir / "deps.d", "old rule");
		writeFile(dir / "pids", "");
		std::vector<std::string> before = listDir(dir.path);
		int pid = spawnQuietly(ROMQUARRY, args, dir.path);
		// Until a command has started.
		for (int waited = 0; readFile(dir / "pids").empty() && waited < 10000; waited += 10)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		kill(pid, sig);
		int status = 0;
		waitpid(pid, &status, 0);
		EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
		std::istringstream pids(readFile(dir / "pids"));
		int commands = 0;
		for (int command; pids >> command; commands++) {
			errno = 0;
			EXPECT_EQ(kill(command, 0), -1) << "command " << command << " still runs after signal " << sig;
			EXPECT_EQ(errno, ESRCH);
		}
		EXPECT_GT(commands, 0);
		EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch");
		EXPECT_EQ(readFile(dir / "deps.d"), "old rule");
		EXPECT_EQ(listDir(dir.path), before);
	}
}

} // namespace
