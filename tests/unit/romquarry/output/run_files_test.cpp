// The files of one run must differ: an output that names an input or an
// earlier output is found however the two names are spelled, by a hard link
// or a descriptor too; a link at an output is replaced, so it clashes only as
// the entry it is; a character device may take two streams under two names.
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "common/output_file.h"
#include "romquarry/output/run_files.h"
#include "support.h"

namespace {

struct ClashCase {
	const char* name;
	std::vector<std::string> inputs;
	std::vector<std::string> outputs;
	ClashKind kind;
	size_t output; // which output is named, where one is
};

// Run in a project directory that holds baserom.gba, data/t.s, an old
// baserom.ips, links to each and a hard link to the base ROM; in an
// output's name, FD stands for the write end of a pipe and NUL for
// /dev/null opened to write.
class RunFilesTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(RunFilesTest, FirstClashFound)
{
	const ClashCase& c = GetParam();
	InScratchDir in;
	writeFile("baserom.gba", "rom");
	writeFile("data/t.s", "source");
	writeFile("baserom.ips", "old patch");
	ASSERT_EQ(link("baserom.gba", "hard.gba"), 0);
	ASSERT_EQ(symlink("baserom.gba", "rom.link"), 0);
	ASSERT_EQ(symlink("baserom.ips", "patch.link"), 0);
	ASSERT_EQ(symlink("data", "data.link"), 0);
	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	int null = open("/dev/null", O_WRONLY);
	ASSERT_GE(null, 0);

	std::vector<std::string> paths = c.outputs; // as long as the outputs
	std::vector<std::unique_ptr<OutputFile>> planned;
	std::vector<const OutputFile*> outputs;
	for (std::string& path : paths) {
		size_t at = path.find("FD");
		if (at != std::string::npos)
			path.replace(at, 2, std::to_string(ends[1]));
		at = path.find("NUL");
		if (at != std::string::npos)
			path.replace(at, 3, std::to_string(null));
		planned.emplace_back(new OutputFile());
		ASSERT_TRUE(planOutput(*planned.back(), path.c_str())) << path;
		outputs.push_back(planned.back().get());
	}
	OutputClash clash = findOutputClash(c.inputs, outputs.data(), outputs.size());
	EXPECT_EQ(clash.kind, c.kind);
	if (c.kind == CLASH_NONE)
		EXPECT_EQ(clash.output, nullptr);
	else
		EXPECT_EQ(clash.output, outputs[c.output]);
	close(null);
	close(ends[0]);
	close(ends[1]);
}

const std::vector<std::string> INPUTS = {"ld_script.txt", "baserom.gba", "data/t.s"};

INSTANTIATE_TEST_SUITE_P(
	Cases, RunFilesTest,
	::testing::Values(
		ClashCase{"AllApart", INPUTS, {"baserom.ips", "deps.d", "report.txt"}, CLASH_NONE, 0},
		ClashCase{"NoOutputs", INPUTS, {}, CLASH_NONE, 0},
		// An output that names an input.
		ClashCase{"OutputIsAnInput", INPUTS, {"baserom.ips", "data/t.s"}, CLASH_INPUT, 1},
		ClashCase{"SpelledAnotherWay", INPUTS, {"./data//t.s"}, CLASH_INPUT, 0},
		ClashCase{"ThroughALinkedDirectory", INPUTS, {"data.link/t.s"}, CLASH_INPUT, 0},
		ClashCase{"InputNotThereYet", {"ld_script.txt"}, {"ld_script.txt"}, CLASH_INPUT, 0},
		ClashCase{"HardLinkToAnInput", INPUTS, {"hard.gba"}, CLASH_INPUT, 0},
		ClashCase{"InputIsALinkToAnOutput", {"patch.link"}, {"baserom.ips"}, CLASH_INPUT, 0},
		ClashCase{"SameNameInAnotherFolder", INPUTS, {"t.s", "data.link/baserom.gba"}, CLASH_NONE, 0},
		// A link at an output is replaced, not written through.
		ClashCase{"OutputIsALinkToAnInput", INPUTS, {"rom.link"}, CLASH_NONE, 0},
		ClashCase{"OutputIsTheLinkThatIsAnInput", {"rom.link"}, {"rom.link"}, CLASH_INPUT, 0},
		// Two outputs.
		ClashCase{"TwoOutputsOneName", INPUTS, {"deps.d", "report.txt", "./deps.d"}, CLASH_OUTPUT, 2},
		ClashCase{"TwoOutputsOneFile", INPUTS, {"baserom.ips", "data/../baserom.ips"}, CLASH_OUTPUT, 1},
		ClashCase{"OutputAndALinkToIt", INPUTS, {"baserom.ips", "patch.link"}, CLASH_NONE, 0},
		ClashCase{"OneDescriptorTwoNames", INPUTS, {"/dev/fd/FD", "/proc/self/fd/FD"}, CLASH_OUTPUT, 1},
		ClashCase{"OutputClashesBeforeInput", INPUTS, {"data/t.s", "data/t.s"}, CLASH_OUTPUT, 1},
		// A character device under two names takes both streams; one name
		// is one entry still.
		ClashCase{"OneDeviceTwoNames", INPUTS, {"/dev/null", "/dev/fd/NUL"}, CLASH_NONE, 0},
		ClashCase{"DeviceAsInputAndOutput", {"/dev/null"}, {"/proc/self/fd/NUL"}, CLASH_NONE, 0},
		ClashCase{"OneDeviceOneName", INPUTS, {"/dev/null", "//dev/null"}, CLASH_OUTPUT, 1}),
	[](const ::testing::TestParamInfo<ClashCase>& info) { return info.param.name; });

// What the run found an input to be when it opened it is what the input is:
// a source read and since renamed to the output's name is the output's file.
TEST(RunFiles, AnInputIsWhatTheRunOpened)
{
	InScratchDir in;
	writeFile("data/t.s", "source");
	struct stat st;
	ASSERT_EQ(stat("data/t.s", &st), 0);
	ASSERT_EQ(rename("data/t.s", "baserom.ips"), 0);
	OutputFile out;
	ASSERT_TRUE(planOutput(out, "baserom.ips"));
	const OutputFile* outputs[] = {&out};
	FileIdentity opened{true, uint64_t(st.st_dev), uint64_t(st.st_ino)};
	EXPECT_EQ(findOutputClash({"data/t.s"}, outputs, 1, {}, {opened}).kind, CLASH_INPUT);
	// An identity not known: the name is looked up, and names nothing.
	EXPECT_EQ(findOutputClash({"data/t.s"}, outputs, 1, {}, {FileIdentity{false, 0, 0}}).kind, CLASH_NONE);
}

} // namespace
