// readNumber reads what the C90 strtoull with base 0 reads, whatever the C
// library does; and the directive's number scan stays linear.
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "romquarry/scan/number.h"

namespace {

TEST(ReadNumber, TheFormsItDefines)
{
	struct Case {
		const char* text;
		uint64_t value;
		long end; // characters taken
	};
	for (const Case& c : {Case{"0x31406F, 0x39", 0x31406F, 8}, Case{" 0x39\n", 0x39, 5}, Case{"\t\r\v\f 0xAbCdEf", 0xABCDEF, 13},
	                      Case{"0X1F", 0x1F, 4}, Case{"0x", 0, 1}, Case{"0xg", 0, 1}, Case{"x10", 0, 0}, Case{"010", 8, 3},
	                      Case{"0789", 7, 2}, Case{"00x10", 0, 2}, Case{"256, 16", 256, 3}, Case{"", 0, 0}, Case{" ", 0, 0},
	                      Case{"-0x10", uint64_t(0) - 16, 5}, Case{"+0x10", 16, 5}, Case{"- 0x10", 0, 0}, Case{"+", 0, 0},
	                      Case{"0xFFFFFFFFFFFFFFFF", UINT64_MAX, 18}, Case{"0x10000000000000000", UINT64_MAX, 19},
	                      Case{"18446744073709551615", UINT64_MAX, 20}, Case{"18446744073709551616", UINT64_MAX, 20},
	                      Case{"-18446744073709551615", 1, 21}, Case{"-18446744073709551616", UINT64_MAX, 21},
	                      Case{"01777777777777777777777", UINT64_MAX, 23}, Case{"02000000000000000000000", UINT64_MAX, 23},
	                      Case{"0x0000000000000000000000001", 1, 27},
	                      // No binary numbers, whatever the newest C says.
	                      Case{"0b1000", 0, 1}, Case{"0B11", 0, 1}, Case{"0b", 0, 1}}) {
		const char* end = nullptr;
		EXPECT_EQ(readNumber(c.text, &end), c.value) << '"' << c.text << '"';
		EXPECT_EQ(end - c.text, c.end) << '"' << c.text << '"';
	}
}

// The C library agrees where it follows the old rules (all but the binary
// prefix, which some read now).
TEST(ReadNumber, AgreesWithStrtoullOnRandomText)
{
	std::mt19937 random(7);
	const std::string alphabet = "0123456789abcdefABCDEFxX +-\t,g";
	for (int i = 0; i < 20000; i++) {
		std::string text;
		for (int n = int(random() % 24); n > 0; n--)
			text += alphabet[random() % alphabet.size()];
		for (const std::string& t : {text, "0x" + text}) {
			if (t.find("0b") != std::string::npos || t.find("0B") != std::string::npos)
				continue;
			char* wantEnd;
			unsigned long long want = strtoull(t.c_str(), &wantEnd, 0);
			const char* gotEnd;
			EXPECT_EQ(readNumber(t.c_str(), &gotEnd), want) << '"' << t << '"';
			EXPECT_EQ(gotEnd, wantEnd) << '"' << t << '"';
		}
	}
}

// The run of digits every reading takes: the base's digits only, up to the
// end given, and 2^64 - 1 the largest value that does not overflow.
TEST(ReadDigits, TakesTheBasesDigitsAndTellsOverflow)
{
	struct Case {
		const char* text;
		size_t length; // the text's bytes that may be read, or all of them for 0
		unsigned base;
		uint64_t value;
		long taken;
		bool overflow;
	};
	for (const Case& c : {Case{"1012", 0, 2, 5, 3, false}, Case{"0789", 0, 8, 7, 2, false},
	                      Case{"129a", 0, 10, 129, 3, false}, Case{"fF0g", 0, 16, 0xFF0, 3, false},
	                      Case{"12345", 3, 10, 123, 3, false}, Case{"x1", 0, 16, 0, 0, false}, Case{"", 0, 10, 0, 0, false},
	                      Case{"1111111111111111111111111111111111111111111111111111111111111111", 0, 2, UINT64_MAX, 64, false},
	                      Case{"10000000000000000000000000000000000000000000000000000000000000000", 0, 2, 0, 65, true},
	                      Case{"1777777777777777777777", 0, 8, UINT64_MAX, 22, false},
	                      Case{"2000000000000000000000", 0, 8, 0, 22, true},
	                      Case{"18446744073709551615", 0, 10, UINT64_MAX, 20, false},
	                      Case{"18446744073709551616", 0, 10, 0, 20, true},
	                      Case{"FFFFFFFFFFFFFFFF", 0, 16, UINT64_MAX, 16, false},
	                      Case{"10000000000000000", 0, 16, 0, 17, true}}) {
		uint64_t value = 1;
		bool overflow = !c.overflow;
		const char* end = readDigits(c.text, c.length ? c.text + c.length : nullptr, c.base, value, overflow);
		EXPECT_EQ(end - c.text, c.taken) << '"' << c.text << "\" base " << c.base;
		EXPECT_EQ(overflow, c.overflow) << '"' << c.text << "\" base " << c.base;
		if (!c.overflow) {
			EXPECT_EQ(value, c.value) << '"' << c.text << "\" base " << c.base;
		}
	}
}

TEST(NextNonZeroNumber, PassesOverZerosAndWhatCannotBeRead)
{
	struct Case {
		const char* text;
		std::vector<uint64_t> numbers; // every one found, in order
	};
	for (const Case& c : {Case{" 0x100, 0x20\n", {0x100, 0x20}}, Case{" 0, 0x100", {0x100}},
	                      Case{" 0b1000, 4", {1000, 4}}, Case{"x 5", {5}}, Case{"- 5", {5}}, Case{"-5", {uint64_t(0) - 5}},
	                      Case{"5,6", {5, 6}}, Case{"56", {56}}, Case{"5 6", {5, 6}}, Case{"  \t ", {}}, Case{"  x", {}},
	                      Case{"0x1F0x2", {0x1F0, 2}}, Case{"0 /* 0x20 bytes */", {0x20}}}) {
		const char* p = c.text;
		std::vector<uint64_t> found;
		uint64_t value;
		bool zero = false;
		while (nextNonZeroNumber(p, value, zero))
			found.push_back(value);
		EXPECT_EQ(found, c.numbers) << '"' << c.text << '"';
		EXPECT_EQ(*p, '\0');
	}
}

} // namespace
