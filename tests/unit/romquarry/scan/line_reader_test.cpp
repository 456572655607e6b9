/*
 * Runs readLine and readLineLimited over temporary files, in-memory streams and a write-only
 * device, checking the count returned, the bytes and NUL stored, the block size and where the
 * stream is left. Stream owns the input and Buffer the block, which passes from call to call and
 * keeps its size between lines. Fixed cases pin the block sizes and the -1 results; a seeded
 * random run then compares the reader, call by call, with a model that takes single characters.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/scan/line_reader.h"

namespace {

struct Stream {
	explicit Stream(const std::string& bytes) : file(tmpfile())
	{
		fwrite(bytes.data(), 1, bytes.size(), file);
		// Switching from writing to reading needs a repositioning call, and the first read must
		// start at byte 0.
		rewind(file);
	}
	~Stream() { fclose(file); }
	FILE* file;
};

// Owns whatever block text points to at the end, since growing may move it; with none allocated,
// free gets null and does nothing.
struct Buffer {
	~Buffer() { free(lines.text); }
	LineBuffer lines{nullptr, 0};
};

struct LineCase {
	const char* name;
	std::string input;
	std::vector<std::string> lines; // what successive calls deliver
	uint64_t capacity;              // the block's size afterwards
};

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, DeliversLinesThenEndOfInput)
{
	const LineCase& c = GetParam();
	Stream in(c.input);
	Buffer buf;
	for (const std::string& expected : c.lines) {
		int32_t n = readLine(buf.lines, in.file);
		// Stops the test on a mismatch, as a -1 turned into size_t would be a huge length below.
		ASSERT_EQ(n, int32_t(expected.size()));
		EXPECT_EQ(std::string(buf.lines.text, size_t(n)), expected);
		EXPECT_EQ(buf.lines.text[n], '\0');
	}
	EXPECT_EQ(readLine(buf.lines, in.file), -1);
	EXPECT_TRUE(feof(in.file));
	// Even with no line delivered the first block is set up, so empty input expects 128.
	EXPECT_EQ(buf.lines.capacity, c.capacity);
}

const std::string longLine(300, 'x');

// The block must hold the line and its NUL: 126 letters and a newline fill 128 bytes exactly, one
// letter more needs 129 and doubles it to 256, and 301 characters need 512.
INSTANTIATE_TEST_SUITE_P(
	Cases, ReadLineTest,
	::testing::Values(
		LineCase{"Empty", "", {}, 128},
		LineCase{"OneLine", "abc\n", {"abc\n"}, 128},
		LineCase{"NoFinalNewline", "abc", {"abc"}, 128},
		LineCase{"EmptyLine", "\n\n", {"\n", "\n"}, 128},
		LineCase{"CarriageReturnKept", "ab\r\ncd\r\n", {"ab\r\n", "cd\r\n"}, 128},
		LineCase{"NulStoredLikeAnyByte", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}, 128},
		LineCase{"FitsFirstBlock", std::string(126, 'a') + "\n", {std::string(126, 'a') + "\n"}, 128},
		LineCase{"GrowsOnce", std::string(127, 'a') + "\n", {std::string(127, 'a') + "\n"}, 256},
		LineCase{"GrowsTwiceNeverShrinks", longLine + "\nshort\n", {longLine + "\n", "short\n"}, 512},
		LineCase{"LongLastLine", longLine, {longLine}, 512}),
	[](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ReadLine, ShortLineAfterLongOneReusesTheBlock)
{
	Stream in(longLine + "\nabc\n");
	Buffer buf;
	ASSERT_EQ(readLine(buf.lines, in.file), 301);
	char* block = buf.lines.text;
	ASSERT_EQ(readLine(buf.lines, in.file), 4);
	EXPECT_EQ(buf.lines.text, block);
	EXPECT_STREQ(buf.lines.text, "abc\n");
}

TEST(ReadLine, TinyCapacityIsSetUpAfresh)
{
	Stream in("abc\n");
	Buffer buf;
	buf.lines.text = static_cast<char*>(malloc(2));
	buf.lines.capacity = 2;
	ASSERT_EQ(readLine(buf.lines, in.file), 4);
	// Doubling from 2 would have stopped at 8, enough for four characters and the NUL, so 128
	// shows a fresh start.
	EXPECT_EQ(buf.lines.capacity, 128u);
	EXPECT_STREQ(buf.lines.text, "abc\n");
}

TEST(ReadLine, TwoStreamsByTurnsShareOneBuffer)
{
	Stream outer("o1\no2\n");
	Stream inner("i1\ni2\n");
	Buffer buf;
	ASSERT_EQ(readLine(buf.lines, outer.file), 3);
	EXPECT_STREQ(buf.lines.text, "o1\n");
	ASSERT_EQ(readLine(buf.lines, inner.file), 3);
	EXPECT_STREQ(buf.lines.text, "i1\n");
	ASSERT_EQ(readLine(buf.lines, inner.file), 3);
	EXPECT_STREQ(buf.lines.text, "i2\n");
	ASSERT_EQ(readLine(buf.lines, outer.file), 3);
	EXPECT_STREQ(buf.lines.text, "o2\n");
}

// The result is -1 for a failed read too; only feof tells the two apart.
TEST(ReadLine, ReadErrorIsNotEndOfInput)
{
	FILE* writeOnly = fopen("/dev/null", "w");
	ASSERT_NE(writeOnly, nullptr);
	Buffer buf;
	EXPECT_EQ(readLine(buf.lines, writeOnly), -1);
	EXPECT_FALSE(feof(writeOnly));
	fclose(writeOnly);
}

TEST(ReadLine, ConsumesNothingBeyondTheNewline)
{
	Stream in("ab\ncd");
	Buffer buf;
	ASSERT_EQ(readLine(buf.lines, in.file), 3);
	EXPECT_EQ(getc(in.file), 'c');
}

// The bound on a line's length, shown with a small bound in place of 2^31-1.
TEST(ReadLineLimited, LineAtTheBoundIsDelivered)
{
	// The newline counts towards the bound: both inputs store exactly 200 characters.
	for (const std::string& input : {std::string(199, 'a') + "\n", std::string(200, 'a')}) {
		Stream in(input);
		Buffer buf;
		EXPECT_EQ(readLineLimited(buf.lines.text, buf.lines.capacity, in.file, 200), 200);
	}
}

TEST(ReadLineLimited, LongerLineFailsWithoutEndOfInput)
{
	Stream in(std::string(200, 'a') + "\n");
	Buffer buf;
	EXPECT_EQ(readLineLimited(buf.lines.text, buf.lines.capacity, in.file, 200), -1);
	EXPECT_FALSE(feof(in.file));
}

TEST(ReadLineLimited, BoundAtFullBlockNeedsNoGrowth)
{
	// 255 characters fill a 256-byte block up to the NUL.
	Stream in(std::string(255, 'a'));
	Buffer buf;
	EXPECT_EQ(readLineLimited(buf.lines.text, buf.lines.capacity, in.file, 255), 255);
	// Growth stops at the bound: 128 doubles to 256, and the full block is not doubled again.
	EXPECT_EQ(buf.lines.capacity, 256u);
}

// The reader, one character at a time, as a model: the bulk copies out of
// the stream's buffer must give the same lines, the same block sizes, and
// leave the stream at the same place.
int32_t modelReadLine(std::string& line, uint64_t& capacity, FILE* stream, uint64_t maxStored)
{
	if (capacity < LINE_MIN_CAPACITY)
		capacity = LINE_FIRST_BLOCK;
	line.clear();
	for (;;) {
		int c = getc(stream);
		if (c == EOF)
			return line.empty() ? -1 : int32_t(line.size());
		// Tested after the read, so end of input right at the bound still delivers the line, while
		// a character too many is consumed before the failure.
		if (line.size() == maxStored)
			return -1;
		line += char(c);
		if (c == '\n')
			return int32_t(line.size());
		// Grows as soon as the block is full, before knowing whether more follows: 127 letters
		// ending the input leave 256.
		if (line.size() == capacity - 1 && line.size() < maxStored)
			capacity *= 2;
	}
}

TEST(ReadLine, TakesWhatTheStreamBufferedAsTheModelTakesCharacters)
{
	std::mt19937 random(11);
	const char alphabet[] = {'a', 'b', '\n', '\0', '\r', ' '};
	for (int trial = 0; trial < 2000; trial++) {
		std::string input;
		// Mostly 'x', so that many lines outgrow the first block; at least one byte, so the memory
		// stream is never empty.
		for (int n = 1 + int(random() % 700); n > 0; n--)
			input += random() % 16 == 0 ? alphabet[random() % sizeof alphabet] : 'x';
		// Small and odd sizes let the stream's buffer run out at any point within a line.
		size_t bufferSize = 1 + random() % 300;
		uint64_t bound = trial % 3 == 0 ? LINE_MAX_STORED : 1 + random() % 400;
		FILE* model = fmemopen(&input[0], input.size(), "r");
		FILE* real = fmemopen(&input[0], input.size(), "r");
		ASSERT_TRUE(model && real);
		std::vector<char> modelBuffer(bufferSize), realBuffer(bufferSize);
		setvbuf(model, modelBuffer.data(), _IOFBF, bufferSize);
		setvbuf(real, realBuffer.data(), _IOFBF, bufferSize);
		Buffer buf;
		uint64_t modelCapacity = 0;
		std::string line;
		for (;;) {
			int32_t want = modelReadLine(line, modelCapacity, model, bound);
			int32_t got = readLineLimited(buf.lines.text, buf.lines.capacity, real, bound);
			ASSERT_EQ(got, want) << "trial " << trial;
			ASSERT_EQ(buf.lines.capacity, modelCapacity) << "trial " << trial;
			// Compared before the break, so the place after a failure must match too.
			ASSERT_EQ(ftell(real), ftell(model)) << "trial " << trial;
			ASSERT_EQ(bool(feof(real)), bool(feof(model))) << "trial " << trial;
			if (got < 0)
				break;
			ASSERT_EQ(std::string(buf.lines.text, size_t(got)), line) << "trial " << trial;
			ASSERT_EQ(buf.lines.text[got], '\0');
		}
		fclose(model);
		fclose(real);
	}
}

} // namespace
