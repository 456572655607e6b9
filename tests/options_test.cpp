/*
 * Checks parseOptions against a table in which each row pairs an argument list with the action,
 * include directories, dependency path and error it must give. The single test body puts a program
 * name in front, builds an argv from the row and compares all four results. Google Test runs it
 * once per row and names each run after the row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/options.h"

namespace {

struct OptionsCase {
	const char* name;
	std::vector<std::string> args; // behind the program's name
	Action action;
	std::vector<std::string> includeDirs;
	std::string depsPath; // "" for none
	std::string error;    // "" for none
};

class ParseOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseOptionsTest, ReadsTheArgumentsInOrder)
{
	const OptionsCase& c = GetParam();
	std::vector<std::string> args{"romquarry"};
	args.insert(args.end(), c.args.begin(), c.args.end());
	// The pointers refer into the strings of args, so that vector must be complete before they are
	// taken and must outlive their use.
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(&arg[0]);
	Options options = parseOptions(int(argv.size()), argv.data());
	EXPECT_EQ(options.action, c.action);
	EXPECT_EQ(options.includeDirs, c.includeDirs);
	// A null path or error is turned into "" first, since a std::string must not be built from
	// null.
	EXPECT_EQ(options.depsPath ? std::string(options.depsPath) : "", c.depsPath);
	EXPECT_EQ(options.error ? std::string(options.error) : "", c.error);
}

// Help and version count only as the first argument, and an option takes the next argument as its
// value even if that looks like an option. Row names become test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
	Cases, ParseOptionsTest,
	::testing::Values(
		OptionsCase{"None", {}, ACTION_RUN, {}, "", ""},
		OptionsCase{"HelpFirstEndsTheReading", {"-h", "-I"}, ACTION_HELP, {}, "", ""},
		OptionsCase{"VersionFirst", {"--version", "--MD"}, ACTION_VERSION, {}, "", ""},
		OptionsCase{"HelpLaterIsIgnored", {"-Ia", "--help", "--version"}, ACTION_RUN, {"a"}, "", ""},
		OptionsCase{"SeparateAndJoined", {"-I", "b", "-Ic", "--MD", "d.mk", "x"}, ACTION_RUN, {"b", "c"}, "d.mk", ""},
		OptionsCase{"ValueIsTakenWhateverItSays", {"-I", "-h", "--MD", "-I"}, ACTION_RUN, {"-h"}, "-I", ""},
		OptionsCase{"LongNameHasNoJoinedForm", {"--MDd.mk"}, ACTION_RUN, {}, "", ""},
		OptionsCase{"MissingDirectory", {"-Ia", "-I"}, ACTION_RUN, {"a"}, "", "missing directory after -I\n"},
		OptionsCase{"LastFileWins", {"--MD", "d", "--MD", "e"}, ACTION_RUN, {}, "e", ""},
		OptionsCase{"MissingFile", {"-Ia", "--MD"}, ACTION_RUN, {"a"}, "", "missing file after --MD\n"}),
	[](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

} // namespace
