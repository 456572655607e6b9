#include "romquarry/line_reader.h"

#include <cstdlib>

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

int32_t readLineLimited(char*& text, uint64_t& capacity, FILE* stream, uint64_t maxStored)
{
	if (!text || capacity < LINE_MIN_CAPACITY) {
		if (!resize(text, capacity, LINE_FIRST_BLOCK))
			return -1;
	}
	uint64_t n = 0;
	for (;;) {
		int c = getc_unlocked(stream);
		if (c == EOF) {
			if (n == 0)
				return -1;
			text[n] = '\0';
			return int32_t(n);
		}
		if (n == maxStored)
			return -1;
		text[n++] = char(c);
		if (c == '\n') {
			text[n] = '\0';
			return int32_t(n);
		}
		// Keep one byte free for the NUL. A line already at the bound gets no
		// more room: the next character either ends it or is refused.
		if (n == capacity - 1 && n < maxStored) {
			if (capacity > UINT64_MAX / LINE_GROWTH || !resize(text, capacity, capacity * LINE_GROWTH))
				return -1;
		}
	}
}

int32_t readLine(char*& text, uint64_t& capacity, FILE* stream)
{
	return readLineLimited(text, capacity, stream, LINE_MAX_STORED);
}

int32_t readLine(LineBuffer& buffer, FILE* stream)
{
	return readLine(buffer.text, buffer.capacity, stream);
}
