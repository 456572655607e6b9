// The list of a run's inputs: one entry per file, however it was reached,
// named as first opened; the names that are links kept beside it; standard
// input known by what it is alone.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/output/run_files.h"
#include "romquarry/scan/sources.h"
#include "support.h"

namespace {

TEST(SourceList, AFileIsOneEntryHoweverItIsSpelled)
{
	InScratchDir here;
	writeFile("data/a.s", "a");
	writeFile("data/b.s", "b");
	ASSERT_EQ(symlink("a.s", "data/link.s"), 0);
	ASSERT_EQ(link("data/a.s", "data/hard.s"), 0);
	SourceList list;
	EXPECT_EQ(noteSource(list, "data/a.s"), 0u);
	EXPECT_EQ(noteSource(list, "data/b.s"), 1u);
	FILE* opened = fopen("./data/a.s", "r");
	ASSERT_NE(opened, nullptr);
	EXPECT_EQ(noteOpenedSource(list, "./data/a.s", opened), 0u);
	fclose(opened);
	EXPECT_EQ(noteSource(list, "data/../data/a.s"), 0u);
	EXPECT_EQ(noteSource(list, "data/hard.s"), 0u);
	EXPECT_EQ(noteSource(list, "data/link.s"), 0u);
	EXPECT_EQ(noteSource(list, "data/link.s"), 0u);
	EXPECT_EQ(list.paths, (std::vector<std::string>{"data/a.s", "data/b.s"}));
	// A link at an input is a name an output could take.
	EXPECT_EQ(list.linkNames, (std::vector<std::string>{"data/link.s"}));
	// A name the system cannot look up is a file of its own.
	EXPECT_EQ(noteSource(list, "gone.s"), 2u);
	EXPECT_EQ(noteSource(list, "gone.s"), 2u);
	EXPECT_EQ(noteSource(list, "./gone.s"), 3u);
}

TEST(SourceList, StandardInputIsKnownByWhatItIsAlone)
{
	InScratchDir here;
	writeFile("a.s", "a");
	FILE* in = freopen("a.s", "r", stdin);
	ASSERT_NE(in, nullptr);
	SourceList list;
	EXPECT_EQ(noteSource(list, "a.s"), 0u);
	// The same file as standard input is an entry of its own, which names
	// no file.
	EXPECT_EQ(noteStandardInput(list), 1u);
	EXPECT_EQ(noteStandardInput(list), 1u);
	EXPECT_EQ(list.paths, (std::vector<std::string>{"a.s", STANDARD_INPUT}));
	EXPECT_EQ(list.named, (std::vector<bool>{true, false}));
	EXPECT_TRUE(list.files[1].known);
	EXPECT_EQ(list.files[1].device, list.files[0].device);
	EXPECT_EQ(list.files[1].inode, list.files[0].inode);

	// As an input it clashes with an output that is its file, not with one
	// named "-".
	OutputFile dash, file;
	ASSERT_TRUE(planOutput(dash, "-"));
	ASSERT_TRUE(planOutput(file, "a.s"));
	writeFile("-", "");
	const OutputFile* outputs[] = {&dash};
	EXPECT_EQ(findOutputClash({}, outputs, 1, {list.files[1]}).kind, CLASH_NONE);
	outputs[0] = &file;
	EXPECT_EQ(findOutputClash({}, outputs, 1, {list.files[1]}).kind, CLASH_INPUT);
	EXPECT_EQ(findOutputClash({}, outputs, 1).kind, CLASH_NONE);
	ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);
}

} // namespace
