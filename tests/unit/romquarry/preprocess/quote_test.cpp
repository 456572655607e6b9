// A source's path put into the command line: quoted so that the shell
// gives the command the path itself, whatever it holds.
#include <string>

#include <gtest/gtest.h>

#include "romquarry/preprocess/quote.h"
#include "support.h"

namespace {

TEST(CommandLine, EveryBracePairIsTheQuotedPath)
{
	struct Case {
		const char* command;
		const char* path;
		const char* line;
		bool placed;
	};
	const Case cases[] = {
		{"cpp {}", "data/a.s", "cpp 'data/a.s'", true},
		{"tool {} x.txt | cpp -o {}.i", "a.s", "tool 'a.s' x.txt | cpp -o 'a.s'.i", true},
		{"cpp", "a.s", "cpp", false},
		{"echo { } {", "a.s", "echo { } {", false},
		{"cat {}", "it's $HOME `x` \"y\".s", "cat 'it'\\''s $HOME `x` \"y\".s'", true},
		{"cat {}{}", "", "cat ''''", true},
	};
	for (const Case& c : cases) {
		bool placed = !c.placed;
		EXPECT_EQ(commandFor(c.command, c.path, placed), c.line) << c.command;
		EXPECT_EQ(placed, c.placed) << c.command;
	}
}

// What the shell makes of the quoted path is the path, byte for byte.
TEST(CommandLine, TheShellGivesBackThePath)
{
	for (const char* path : {"plain.s", "it's.s", "a b\tc.s", "$(false)`false`;|&<>*?.s", "'''", "-n"}) {
		RunResult r = run("/bin/sh", {"-c", "printf %s " + shellQuoted(path)});
		EXPECT_EQ(r.status, 0) << path;
		EXPECT_EQ(r.out, path) << path;
	}
}

} // namespace
