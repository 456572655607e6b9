// Names that come from a project's files reach a terminal: the text report
// and the messages show their control bytes and DEL as \xHH, so that a name
// can neither send escape sequences nor begin a row of its own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

// The bytes of `text` that a terminal acts on: every control byte but the
// newline, and DEL.
std::string controlBytes(const std::string& text)
{
	std::string found;
	for (char c : text) {
		unsigned char u = static_cast<unsigned char>(c);
		if ((u < 0x20 && u != '\n') || u == 0x7F)
			found += c;
	}
	return found;
}

// A file named with ESC, CR, TAB, DEL and a newline (through the
// assembler's escapes), whose .incbin would make a row of its own.
TEST(ShownNames, TextReportEscapesControlBytesInNames)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x1000));
	const std::string hostile = std::string("in\x1b[2J\r\t\x7f") + "\n0x000000  16777216  fake.s:1";
	writeFile(dir / ("d\x1b/" + hostile), ".incbin \"baserom.gba\", 0x10, 4\n");
	writeFile(dir / "d\x1b/main.s", ".include \"d\\033/in\\033[2J\\r\\t\\177\\n0x000000  16777216  fake.s:1\"\n");
	RunResult r = run(ROMQUARRY, {"--gas", "d\x1b/main.s", "--report", "-"}, dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(controlBytes(r.out), "");
	const std::string shown = "d\\x1b/in\\x1b[2J\\x0d\\x09\\x7f\\x0a0x000000  16777216  fake.s:1";
	EXPECT_NE(r.out.find("           1  d\\x1b\n"), std::string::npos) << r.out;
	EXPECT_NE(r.out.find("           1  d\\x1b/main.s\n"), std::string::npos) << r.out;
	EXPECT_NE(r.out.find("0x000010      4  " + shown + ":1\n"), std::string::npos) << r.out;
	EXPECT_EQ(r.out.find("\n0x000000  16777216"), std::string::npos) << r.out;
}

// A line marker's name is what the next message calls the file.
TEST(ShownNames, MessagesEscapeNamesFromLineMarkers)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x1000));
	writeFile(dir / "main.s", "# 7 \"x\x1b]0;owned\x07\x7f.s\"\n.incbin \"baserom.gba\", UNDEFINED, 4\n");
	RunResult r = run(ROMQUARRY, {"--gas", "main.s"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(controlBytes(r.err), "");
	EXPECT_EQ(firstLine(r.err), "x\\x1b]0;owned\\x07\\x7f.s:7: symbol `UNDEFINED' is not defined\n");
}

// A newline put into an include name by the assembler's escapes begins no
// line of the message: every line after the first is a context line.
TEST(ShownNames, MessagesKeepOneLinePerLineForNamesWithNewlines)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x1000));
	writeFile(dir / "main.s", ".include \"gone\\n0x000000  16777216  fake.s:1\"\n");
	RunResult r = run(ROMQUARRY, {"--gas", "main.s"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(controlBytes(r.err), "");
	EXPECT_EQ(firstLine(r.err), "main.s:1: unable to open file \"gone\\x0a0x000000  16777216  fake.s:1\" for reading\n");
	EXPECT_TRUE(restIsContext(r.err)) << r.err;
}

// Every message shows names so, the plain reading's too.
TEST(ShownNames, MessagesEscapeNamesFromTheLinkerScript)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x1000));
	writeFile(dir / "ld_script.txt", "\tdata/\x1b[31mred\x7f.o(.rodata);\n");
	writeFile(dir / "data/\x1b[31mred\x7f.s", ".incbin \"baserom.gba\", 0x10, 4\n.include \"gone\x1b.inc\"\n");
	RunResult r = run(ROMQUARRY, {}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(controlBytes(r.err), "") << r.err;
	EXPECT_NE(r.err.find("gone\\x1b.inc"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("data/\\x1b[31mred\\x7f.s:2"), std::string::npos) << r.err;
}

// The lines that end a run name the patch and the base ROM as the options
// give them: shown so too, on standard output.
TEST(ShownNames, ResultLinesEscapeNamesFromTheOptions)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x1000));
	writeFile(dir / "r\x1b.gba", romBytes(0x1000));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	writeFile(dir / "data/t.s", ".incbin \"baserom.gba\", 0x10, 4\n");
	RunResult r = run(ROMQUARRY, {"-o", "p\x1b]0;owned\x07.ips"}, dir.path);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(controlBytes(r.out), "") << r.out;
	EXPECT_NE(r.out.find("IPS file created at p\\x1b]0;owned\\x07.ips\n"), std::string::npos) << r.out;
	for (bool gas : {false, true}) {
		SCOPED_TRACE(gas ? "--gas" : "plain");
		std::vector<std::string> args = {"--rom", "r\x1b.gba"};
		if (gas)
			args.insert(args.begin(), {"--gas", "data/t.s"});
		r = run(ROMQUARRY, args, dir.path);
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(controlBytes(r.out), "") << r.out;
		EXPECT_NE(r.out.find("No r\\x1b.gba hunks found!\n"), std::string::npos) << r.out;
	}
}

} // namespace
