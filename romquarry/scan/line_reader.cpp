#include "romquarry/scan/line_reader.h"

#include <cstdlib>
#include <cstring>

#include "romquarry/scan/stream_buffer.h"

static bool resize(char*& text, uint64_t& capacity, uint64_t size)
{
	if (size > SIZE_MAX)
		return false;
	char* block = static_cast<char*>(realloc(text, size_t(size)));
	if (!block)
		return false;
	text = block;
	capacity = size;
	return true;
}

// Whether a line stored up to `n` characters needs a larger block before the
// next character: one byte must stay free for the NUL. A line already at the
// bound gets no more room: the next character either ends it or is refused.
static bool needsRoom(uint64_t n, uint64_t capacity, uint64_t maxStored)
{
	return n == capacity - 1 && n < maxStored;
}

// What one step of reading a line came to.
enum Step {
	STEP_GOES_ON,      // characters were stored, and the line goes on
	STEP_LINE,         // the line is complete
	STEP_NO_LINE,      // no line is delivered
	STEP_NONE_BUFFERED, // the stream shows nothing buffered: nothing was done
};

// Takes as much of the line as the stream shows buffered, up to and with
// the newline and at most `room` characters, in one copy to `text + n`.
static Step takeBuffered(FILE* stream, char* text, uint64_t& n, uint64_t room)
{
	size_t buffered;
	const char* ahead = bufferedCharacters(stream, buffered);
	uint64_t take = buffered < room ? buffered : room;
	if (take == 0)
		return STEP_NONE_BUFFERED;
	const void* newline = memchr(ahead, '\n', size_t(take));
	if (newline)
		take = uint64_t(static_cast<const char*>(newline) - ahead) + 1;
	memcpy(text + n, ahead, size_t(take));
	consumeBuffered(stream, size_t(take));
	n += take;
	return newline ? STEP_LINE : STEP_GOES_ON;
}

// Takes one character: where the buffer is empty (which refills it), at the
// bound, or where the stream shows nothing. A character past the bound is
// refused.
static Step takeOne(FILE* stream, char* text, uint64_t& n, uint64_t maxStored)
{
	int c = getc_unlocked(stream);
	if (c == EOF)
		return n == 0 ? STEP_NO_LINE : STEP_LINE;
	if (n == maxStored)
		return STEP_NO_LINE;
	text[n++] = char(c);
	return c == '\n' ? STEP_LINE : STEP_GOES_ON;
}

int32_t readLineLimited(char*& text, uint64_t& capacity, FILE* stream, uint64_t maxStored)
{
	if (!text || capacity < LINE_MIN_CAPACITY) {
		if (!resize(text, capacity, LINE_FIRST_BLOCK))
			return -1;
	}
	uint64_t n = 0;
	for (;;) {
		uint64_t room = capacity - 1 - n < maxStored - n ? capacity - 1 - n : maxStored - n;
		Step step = takeBuffered(stream, text, n, room);
		if (step == STEP_NONE_BUFFERED)
			step = takeOne(stream, text, n, maxStored);
		if (step == STEP_NO_LINE)
			return -1;
		if (step == STEP_LINE) {
			text[n] = '\0';
			return int32_t(n);
		}
		if (needsRoom(n, capacity, maxStored)) {
			if (capacity > UINT64_MAX / LINE_GROWTH || !resize(text, capacity, capacity * LINE_GROWTH))
				return -1;
		}
	}
}

int32_t readLine(LineBuffer& buffer, FILE* stream)
{
	return readLineLimited(buffer.text, buffer.capacity, stream, LINE_MAX_STORED);
}
