// Memory that runs out is a failure like any other: status 1, a message that
// names what could not be held, no temporary file, every output as it was.
// The limits are set with setrlimit in the child; AddressSanitizer reserves
// more address space than they leave, so the tests skip under it.
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

#define SKIP_UNDER_SANITIZERS()                                                                                   \
	if (UNDER_ADDRESS_SANITIZER)                                                                                  \
	GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves"

namespace {

// How long an endless run goes on before the alarm ends it: the run must
// reach it, neither failing nor growing past the limit before.
const unsigned ALARM_SECONDS = 1;
// What an endless run may take: 64 MiB of address space.
const long ENDLESS_LIMIT = 64L << 20;

// Runs romquarry with `args` in `cwd` under ENDLESS_LIMIT until the alarm
// ends it, with its standard input a pipe fed `line` over and over (where
// `line` is not empty). The status, and standard error in `err`.
RunResult runUntilAlarm(const std::vector<std::string>& args, const std::string& cwd, const std::string& line)
{
	int input[2], errors[2];
	if (pipe(input) != 0 || pipe(errors) != 0)
		return RunResult{-1, "", "pipe"};
	const std::string program = ROMQUARRY; // argv points into it
	std::vector<char*> argv = argvOf(program, args);
	pid_t child = fork();
	if (child == 0) {
		struct rlimit limit = {rlim_t(ENDLESS_LIMIT), rlim_t(ENDLESS_LIMIT)};
		setrlimit(RLIMIT_AS, &limit);
		dup2(input[0], 0);
		dup2(errors[1], 2);
		int quiet = open("/dev/null", O_WRONLY);
		dup2(quiet, 1);
		close(input[1]);
		close(errors[0]);
		if (chdir(cwd.c_str()) != 0)
			_exit(126);
		alarm(ALARM_SECONDS);
		execv(ROMQUARRY, argv.data());
		_exit(127);
	}
	close(input[0]);
	close(errors[1]);
	pid_t writer = -1;
	if (!line.empty()) {
		writer = fork();
		if (writer == 0) {
			close(errors[0]);
			std::string block;
			while (block.size() < 65536)
				block += line;
			while (write(input[1], block.data(), block.size()) > 0) {
			}
			_exit(0);
		}
	}
	close(input[1]);
	RunResult r = collectChild(child, errors[0]);
	if (writer > 0) {
		kill(writer, SIGKILL);
		waitpid(writer, nullptr, 0);
	}
	return r;
}

struct EndlessCase {
	const char* what;
	std::vector<std::string> args;
	std::string source;    // main.s, where the run reads it
	std::string fedLine;   // standard input, fed endlessly
};

// An input without an end is read on, as the assembler reads it, within a
// bounded memory, until the user (here the alarm) ends the run: no failure,
// no growing past the limit, no output touched.
TEST(MemoryLimits, EndlessGasInputRunsWithinBoundedMemory)
{
	SKIP_UNDER_SANITIZERS();
	const std::vector<EndlessCase> cases = {
		{"an include of /dev/zero", {"--gas", "main.s"}, ".incbin \"baserom.gba\", 1, 4\n.include \"/dev/zero\"\n", ""},
		{"endless lines on standard input", {"--gas", "-"}, "", "\t.byte 1 @ a comment /* and more */\n"},
		{"an endless comment on standard input", {"--gas", "-"}, "", "/* * / ** \n"},
		{"the endless output of a source's command",
		 {"--gas", "--preprocess", "yes '\t.byte 1 @ a comment'", "main.s"}, "not read\n", ""},
	};
	for (const EndlessCase& c : cases) {
		ScratchDir dir;
		writeFile(dir / "baserom.gba", romBytes(0x1000));
		writeFile(dir / "baserom.ips", "old patch");
		if (!c.source.empty())
			writeFile(dir / "main.s", c.source);
		RunResult r = runUntilAlarm(c.args, dir.path, c.fedLine);
		EXPECT_EQ(r.status, 128 + SIGALRM) << c.what << ": " << r.err;
		EXPECT_EQ(r.err, "") << c.what;
		EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch") << c.what;
		EXPECT_EQ(listDir(dir.path).size(), c.source.empty() ? 2u : 3u) << c.what;
	}
}

// A million directives: the patch and the dependency file fit 150 MB of
// address space, the report's figures for them do not.
TEST(MemoryLimits, ReportFiguresBeyondMemoryLeaveEveryOutputAsItWas)
{
	SKIP_UNDER_SANITIZERS();
	ScratchDir dir;
	writeFile(dir / "baserom.gba", std::string(16 << 20, '\x5a'));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	std::string source;
	char line[64];
	for (unsigned i = 0; i < 1000000; i++) {
		snprintf(line, sizeof line, ".incbin \"baserom.gba\", 0x%x, 4\n", i * 16 + 16);
		source += line;
	}
	writeFile(dir / "data/t.s", source);
	source.clear();
	writeFile(dir / "baserom.ips", "old patch");
	writeFile(dir / "deps.d", "old deps");
	const long limit = 150000L << 10;
	RunResult r = runWithLimit(ROMQUARRY, {"--MD", "deps.d"}, dir.path, RLIMIT_AS, limit);
	ASSERT_EQ(r.status, 0) << "the run without a report must fit the limit: " << r.err;
	writeFile(dir / "baserom.ips", "old patch");
	writeFile(dir / "deps.d", "old deps");
	r = runWithLimit(ROMQUARRY, {"--MD", "deps.d", "--report", "report.txt"}, dir.path, RLIMIT_AS, limit);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "not enough memory to hold the report's figures\n"
	                 "  out of memory: free some, or raise this process's limit (ulimit -v)\n");
	EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch");
	EXPECT_EQ(readFile(dir / "deps.d"), "old deps");
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"baserom.gba", "baserom.ips", "data", "deps.d", "ld_script.txt"}));
}

} // namespace

namespace {

// A file is read a block of 64 KiB at a time (see romquarry/gas/input.cpp),
// and a comment of many lines moves the window on: each case puts what the
// window's end cuts where it falls when the file starts with the comment.
struct WindowCase {
	const char* what;
	std::string text;
	std::vector<Span> spans;
	uint32_t lastLine; // of the .incbin at 0x50
};

std::vector<WindowCase> windowCases()
{
	const size_t BLOCK = 65536;
	const std::string incbin20 = ".incbin \"baserom.gba\", 0x20, 4\n";
	const std::string incbin50 = ".incbin \"baserom.gba\", 0x50, 4\n";
	std::string manyLines = "/*\n";
	while (manyLines.size() < 3 * BLOCK + 100)
		manyLines += "a line of a comment * /\n";
	size_t commentLines = 0;
	for (char c : manyLines)
		commentLines += c == '\n' ? 1 : 0;
	// A file of `size` bytes: a comment line that fills it up, then both
	// directives, the last one's newline left out where `lastNewline` is not.
	auto sized = [&](size_t size, bool lastNewline) {
		std::string tail = incbin20 + incbin50;
		if (!lastNewline)
			tail.pop_back();
		return "@" + std::string(size - tail.size() - 2, 'x') + "\n" + tail;
	};
	return {
		{"a file of one block", sized(BLOCK, true), {{0x20, 4}, {0x50, 4}}, 3},
		{"a file a byte short of a block", sized(BLOCK - 1, true), {{0x20, 4}, {0x50, 4}}, 3},
		{"a file a byte past a block", sized(BLOCK + 1, true), {{0x20, 4}, {0x50, 4}}, 3},
		{"a file of two blocks whose last line has no newline", sized(2 * BLOCK, false), {{0x20, 4}, {0x50, 4}}, 3},
		{"a file a byte past a block whose last line has no newline", sized(BLOCK + 1, false),
		 {{0x20, 4}, {0x50, 4}}, 3},
		{"\"*/\" cut by the end of the first block",
		 "/*\n" + std::string(BLOCK - 4, 'c') + "*/ " + incbin20 + incbin50, {{0x20, 4}, {0x50, 4}}, 3},
		{"the rest of the line after \"*/\" beyond the block",
		 "/*\n" + std::string(BLOCK - 10, 'c') + "*/" + std::string(100, ' ') + incbin20 + incbin50,
		 {{0x20, 4}, {0x50, 4}}, 3},
		{"a comment of many lines across blocks", manyLines + "*/ " + incbin20 + incbin50, {{0x20, 4}, {0x50, 4}},
		 uint32_t(commentLines + 2)},
		{"a line longer than a block", std::string(2 * BLOCK, ' ') + incbin20 + incbin50, {{0x20, 4}, {0x50, 4}}, 2},
	};
}

TEST(GasWindow, LinesAndCommentsAcrossBlocksReadAsWhole)
{
	for (const WindowCase& c : windowCases()) {
		ScratchDir dir;
		writeFile(dir / "baserom.gba", romBytes(0x1000));
		writeFile(dir / "main.s", c.text);
		RunResult r = run(ROMQUARRY, {"--gas", "main.s", "--report", "-"}, dir.path);
		ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
		EXPECT_EQ(readFile(dir / "baserom.ips"), makePatch(c.spans, romBytes(0x1000))) << c.what;
		EXPECT_NE(r.out.find("0x000050      4  main.s:" + std::to_string(c.lastLine) + "\n"), std::string::npos)
			<< c.what << ": " << r.out;
		// Through a pipe, whose reads end wherever the writer's do.
		std::string patch = readFile(dir / "baserom.ips");
		std::filesystem::remove(dir / "baserom.ips");
		RunResult piped = run("/bin/sh", {"-c", std::string("cat main.s | ") + ROMQUARRY + " --gas -"}, dir.path);
		ASSERT_EQ(piped.status, 0) << c.what << ": " << piped.err;
		EXPECT_EQ(readFile(dir / "baserom.ips"), patch) << c.what;
	}
}

} // namespace
