// readNumber reads exactly what strtoull(text, end, 0) reads.
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "romquarry/number.h"

namespace {

void expectAsStrtoull(const std::string& text)
{
	// The end pointers are compared as distances from the start, so stopping too early or too late
	// fails even when the value is right. Text without a number must consume nothing.
	char* wantEnd;
	unsigned long long want = strtoull(text.c_str(), &wantEnd, 0);
	char* gotEnd;
	unsigned long long got = readNumber(text.c_str(), &gotEnd);
	EXPECT_EQ(got, want) << '"' << text << '"';
	EXPECT_EQ(gotEnd - text.c_str(), wantEnd - text.c_str()) << '"' << text << '"';
}

TEST(ReadNumber, AgreesWithStrtoull)
{
	// Among the edges, "0x" reads as 0 and stops before the x, "0789" is octal 7 and stops at the
	// 8, and values past 64 bits saturate, while any number of leading zeros does not overflow.
	for (const char* text :
	     {"0x31406F, 0x39", " 0x39\n", "\t\r\v\f 0xAbCdEf", "0X1F", "0x", "0xg", "0x 1", "x10", "0", "00x10",
	      "010", "0789", "256, 16", "", " ", "-0x10", "+0x10", "- 0x10", "0xFFFFFFFFFFFFFFFF",
	      "0x10000000000000000", "0x0000000000000000000000001", "0x00000000000000000FFFFFFFFFFFFFFFF",
	      "0x1FFFFFFFFFFFFFFFF", "18446744073709551616", "0x12345678 rest", "0x1F/* c */", "0x1F0x2"})
		expectAsStrtoull(text);
}

TEST(ReadNumber, AgreesWithStrtoullOnRandomText)
{
	// The fixed seed makes a failure repeatable. The prefixed call sends every text down the
	// hexadecimal path, which random text seldom enters.
	std::mt19937 random(7);
	const std::string alphabet = "0123456789abcdefABCDEFxX +-\t,g";
	for (int i = 0; i < 20000; i++) {
		std::string text;
		for (int n = int(random() % 24); n > 0; n--)
			text += alphabet[random() % alphabet.size()];
		expectAsStrtoull(text);
		expectAsStrtoull("0x" + text);
	}
}

} // namespace
