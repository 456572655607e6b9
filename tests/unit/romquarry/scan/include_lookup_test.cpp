// The one lookup of included files under the two rules: which place each
// reading takes, and which failure it reports where the file opens nowhere.
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/scan/include_path.h"
#include "support.h"

namespace {

struct LookupCase {
	const char* name;
	std::vector<std::string> files;                          // each holds its own path
	std::vector<std::pair<std::string, std::string>> links; // link, target
	std::vector<std::string> dirs;
	std::string path;
	IncludeRule rule;
	std::string opened; // the place taken, or the one whose failure is reported
	int error;          // 0 where the file opens
};

TEST(OpenIncluded, TakesThePlaceAndTellsTheReasonOfItsRule)
{
	const std::vector<LookupCase> cases = {
		{"as written first", {"x.s", "inc/x.s"}, {}, {"inc"}, "x.s", INCLUDE_PLAIN, "x.s", 0},
		{"as written first, assembler", {"x.s", "inc/x.s"}, {}, {"inc"}, "x.s", INCLUDE_ASSEMBLER, "x.s", 0},
		{"then the include directories in turn", {"b/x.s", "c/x.s"}, {}, {"a", "", "b/", "c"}, "x.s", INCLUDE_PLAIN,
		 "b/x.s", 0},
		{"then the include directories, assembler", {"b/x.s"}, {}, {"a", "b"}, "x.s", INCLUDE_ASSEMBLER, "b/x.s", 0},
		{"absolute paths only as written", {"inc/x.s"}, {}, {"inc"}, "/nowhere/x.s", INCLUDE_PLAIN, "/nowhere/x.s",
		 ENOENT},
		{"nowhere: the first place's reason", {}, {}, {"inc"}, "x.s", INCLUDE_PLAIN, "x.s", ENOENT},
		{"nowhere: the first place's reason, assembler", {}, {}, {"inc"}, "x.s", INCLUDE_ASSEMBLER, "x.s", ENOENT},
		{"below a file", {"f"}, {}, {"inc"}, "f/x.s", INCLUDE_PLAIN, "f/x.s", ENOTDIR},
		{"below a file, assembler", {"f"}, {}, {"inc"}, "f/x.s", INCLUDE_ASSEMBLER, "f/x.s", ENOTDIR},
		// A directory is passed over by the plain reading and ends the
		// assembler's search, since fopen opens one.
		{"directory passed over", {"x.s/y", "inc/x.s"}, {}, {"inc"}, "x.s", INCLUDE_PLAIN, "inc/x.s", 0},
		{"directory ends the search, assembler", {"x.s/y", "inc/x.s"}, {}, {"inc"}, "x.s", INCLUDE_ASSEMBLER, "x.s",
		 EISDIR},
		{"directory in an include directory", {"a/x.s/y", "b/x.s"}, {}, {"a", "b"}, "x.s", INCLUDE_ASSEMBLER,
		 "a/x.s", EISDIR},
		{"directory nowhere else", {"inc/x.s/y"}, {}, {"inc"}, "x.s", INCLUDE_PLAIN, "inc/x.s", EISDIR},
		// Where it opens nowhere, the plain reading tells the failure that
		// says most, the assembler the name as written.
		{"link loop in an include directory", {"inc/y"}, {{"inc/x.s", "loop"}, {"inc/loop", "x.s"}}, {"inc"}, "x.s",
		 INCLUDE_PLAIN, "inc/x.s", ELOOP},
		{"link loop in an include directory, assembler", {"inc/y"}, {{"inc/x.s", "loop"}, {"inc/loop", "x.s"}},
		 {"inc"}, "x.s", INCLUDE_ASSEMBLER, "x.s", ENOENT},
		{"link loop passed over, assembler", {"a/y", "b/x.s"}, {{"a/x.s", "x.s"}}, {"a", "b"}, "x.s", INCLUDE_ASSEMBLER,
		 "b/x.s", 0},
	};
	for (const LookupCase& c : cases) {
		InScratchDir here;
		for (const std::string& file : c.files)
			writeFile(file, file);
		for (const auto& link : c.links)
			ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0) << c.name;
		std::string opened;
		int error = -1;
		FILE* file = openIncluded(c.dirs, c.path, c.rule, opened, error);
		EXPECT_EQ(opened, c.opened) << c.name;
		if (c.error != 0) {
			EXPECT_EQ(file, nullptr) << c.name;
			EXPECT_EQ(error, c.error) << c.name;
			continue;
		}
		ASSERT_NE(file, nullptr) << c.name;
		char text[64] = {};
		size_t n = fread(text, 1, sizeof text - 1, file);
		fclose(file);
		EXPECT_EQ(std::string(text, n), c.opened) << c.name;
	}
}

} // namespace
