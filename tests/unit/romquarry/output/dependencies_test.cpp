// Writing paths as make reads them; tests/programs/project_test.cpp has make read
// them back.
#include <string>

#include <gtest/gtest.h>

#include "romquarry/output/dependencies.h"

namespace {

TEST(DependencyFile, EscapingForMake)
{
	struct Case {
		std::string path;
		std::string prerequisite;
		std::string target;
	};
	for (const Case& c : {Case{"data/plain.s", "data/plain.s", "data/plain.s"}, Case{"a b", "a\\ b", "a\\ b"},
	                      Case{"$x", "$$x", "$$x"}, Case{"#x", "\\#x", "\\#x"}, Case{"a\\ b", "a\\\\\\ b", "a\\\\\\ b"},
	                      Case{"a\\b", "a\\b", "a\\b"}, Case{"a:b", "a\\:b", "a\\:b"}, Case{"a\\#b", "a\\\\\\#b", "a\\\\\\#b"},
	                      Case{"a=b", "a$(if ,,=)b", "a$(if ,,=)b"}, Case{"a|b", "a\\|b", "a|b"},
	                      Case{"a%b", "a%b", "a\\%b"}, Case{"a*?[b]", "a\\*\\?\\[b]", "a\\*\\?\\[b]"},
	                      Case{"a\\%b", "a\\%b", "a\\\\\\%b"}, Case{"x~", "x~", "x~"}}) {
		EXPECT_EQ(unreadableByMake(c.path), nullptr) << c.path;
		std::string escaped;
		escapeForMake(c.path, MAKE_PREREQUISITE, escaped);
		EXPECT_EQ(escaped, c.prerequisite);
		escapeForMake(c.path, MAKE_TARGET, escaped);
		EXPECT_EQ(escaped, c.target);
	}
	for (const char* path : {"a\nb", "a\tb", "a;b", "ab\\", "~/x"})
		EXPECT_NE(unreadableByMake(path), nullptr) << path;
	EXPECT_STREQ(unreadableByMake("a;b"), "a semicolon");
	// A NUL would end the name where make reads it, and no file has one.
	EXPECT_STREQ(unreadableByMake(std::string("data/a.s\0 evil.s", 16)), "a NUL");
}

} // namespace
