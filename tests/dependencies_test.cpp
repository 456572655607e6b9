// Writing paths as make reads them.
#include <string>

#include <gtest/gtest.h>

#include "romquarry/dependencies.h"

namespace {

TEST(DependencyFile, EscapingForMake)
{
	struct Case {
		std::string path;
		std::string escaped;
	};
	for (const Case& c : {Case{"data/plain.s", "data/plain.s"}, Case{"a b", "a\\ b"}, Case{"a\tb", "a\\\tb"},
	                      Case{"$x", "$$x"}, Case{"#x", "\\#x"}, Case{"a\\ b", "a\\\\\\ b"},
	                      Case{"a\\b", "a\\b"}}) {
		std::string escaped;
		EXPECT_TRUE(escapeForMake(c.path, escaped)) << c.path;
		EXPECT_EQ(escaped, c.escaped);
	}
	std::string escaped;
	// A newline has no escaped form, so the path is refused.
	EXPECT_FALSE(escapeForMake("a\nb", escaped));
}

} // namespace
