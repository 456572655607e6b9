/*
 * Checks how parseOptions turns a command line into an Options value: the action, the paths, the
 * error text and the ips32 flag. The cases give the arguments without the program's name; parse
 * puts it in front and calls parseOptions, and the tests compare what comes back. The vector
 * handed to parse has to stay alive and unchanged while the paths in the result are read. The
 * report cases also pass the paths on to planOutputs, to see whether one of them leads to standard
 * output.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/cli/options.h"
#include "romquarry/output/outputs.h"

namespace {

struct OptionsCase {
	const char* name;
	std::vector<std::string> args; // behind the program's name
	Action action;
	std::vector<std::string> includeDirs;
	std::string depsPath; // "" for none
	std::string error;    // "" for none
};

// The options of a command line with `args` behind the program's name,
// which is put in front; they point into `args`.
Options parse(std::vector<std::string>& args)
{
	args.insert(args.begin(), "romquarry");
	std::vector<char*> argv;
	// Goes by reference and only after the insert: a pointer into a copy, or into a vector that
	// still grows, would dangle by the time parseOptions reads it.
	for (std::string& arg : args)
		argv.push_back(&arg[0]);
	return parseOptions(int(argv.size()), argv.data());
}

class ParseOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseOptionsTest, ReadsTheArgumentsInOrder)
{
	const OptionsCase& c = GetParam();
	std::vector<std::string> args = c.args;
	Options options = parse(args);
	EXPECT_EQ(options.action, c.action);
	EXPECT_EQ(options.includeDirs, c.includeDirs);
	// A std::string cannot be made from a null pointer, so null becomes the empty text that the
	// rows use for none.
	EXPECT_EQ(options.depsPath ? std::string(options.depsPath) : "", c.depsPath);
	EXPECT_EQ(options.error ? std::string(options.error) : "", c.error);
}

// The row's name becomes part of the test's name, so it has to be unique and free of blanks.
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

TEST(ParseOptions, ReportsAndTheMap)
{
	struct Case {
		std::vector<std::string> args;
		std::vector<std::string> paths; // --report, --report-json, --map, --badge; "" for none
		bool toStandardOutput;
		std::string error;
	};
	for (const Case& c :
	     {Case{{}, {"", "", "", ""}, false, ""},
	      Case{{"--report", "r.txt", "--report-json", "r.json", "--map", "m.svg"}, {"r.txt", "r.json", "m.svg", ""}, false, ""},
	      Case{{"--report", "-"}, {"/dev/stdout", "", "", ""}, true, ""},
	      Case{{"--map", "-", "--map", "m.svg"}, {"", "", "m.svg", ""}, false, ""},
	      Case{{"--report-json", "/dev/fd/1"}, {"", "/dev/fd/1", "", ""}, true, ""},
	      Case{{"--MD", "-"}, {"", "", "", ""}, false, ""}, // the dependency file has no "-"
	      Case{{"--report"}, {"", "", "", ""}, false, "missing file after --report\n"},
	      Case{{"--report-json"}, {"", "", "", ""}, false, "missing file after --report-json\n"},
	      Case{{"--map"}, {"", "", "", ""}, false, "missing file after --map\n"}}) {
		std::vector<std::string> args = c.args;
		Options options = parse(args);
		std::vector<std::string> paths;
		for (const char* path : options.reportPaths)
			paths.push_back(path ? path : "");
		EXPECT_EQ(paths, c.paths) << c.args.size();
		RunOutputs outputs;
		// The "-" of --report has become /dev/stdout by now and counts, while the "-" of --MD
		// stays a plain file name. In the fourth row the later --map replaces "-" by m.svg, so
		// standard output is no longer used.
		planOutputs(outputs, options.patchPath, options.depsPath, options.reportPaths);
		EXPECT_EQ(outputOnStandardOutput(outputs), c.toStandardOutput) << c.args.size();
		// True as soon as one of the four paths is set; a dependency file alone is not enough.
		EXPECT_EQ(reportsAsked(options), c.paths != std::vector<std::string>(4, ""));
		EXPECT_EQ(options.error ? std::string(options.error) : "", c.error);
	}
}

bool ips32Of(std::vector<std::string> args)
{
	return parse(args).ips32;
}

TEST(ParseOptions, Ips32AnywhereAsAWholeArgument)
{
	EXPECT_FALSE(ips32Of({}));
	EXPECT_TRUE(ips32Of({"--ips32"}));
	EXPECT_TRUE(ips32Of({"-Ia", "--ips32", "--MD", "d"}));
	EXPECT_FALSE(ips32Of({"--MD", "--ips32"})); // a value, whatever it says
	EXPECT_FALSE(ips32Of({"--ips32x", "--IPS32"}));
	// Reading ends at -h, so the flag behind it is not seen.
	EXPECT_FALSE(ips32Of({"-h", "--ips32"}));
}

} // namespace
