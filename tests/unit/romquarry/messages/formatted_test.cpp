// Texts from printf formats, short and long, and the place a message line
// begins with.
#include <string>

#include <gtest/gtest.h>

#include "romquarry/messages/formatted.h"

namespace {

TEST(Formatted, HoldsTheWholeTextAtEveryLength)
{
	for (size_t length : {0, 1, 254, 255, 256, 257, 511, 4096}) {
		std::string text(length, 'x');
		for (size_t i = 0; i < length; i += 7)
			text[i] = char('a' + i % 26);
		EXPECT_EQ(formatted("%s", text.c_str()), text) << length << " bytes";
		EXPECT_EQ(formatted("<%s|%d>", text.c_str(), 42), "<" + text + "|42>") << length << " bytes";
	}
}

TEST(Formatted, PlaceIsFileColonLineColonBlank)
{
	EXPECT_EQ(placeOf("data/a.s", 12), "data/a.s:12: ");
	EXPECT_EQ(placeOf("", 0), ":0: ");
	EXPECT_EQ(placeOf("b.s", -3), "b.s:-3: ");
	EXPECT_EQ(formatted(MSG_AT "x\n", "c.s", 7), "c.s:7: x\n");
}

} // namespace
