#include "romquarry/line_reader.h"

#include <cstdlib>
#include <cstring>

#include "romquarry/stream_buffer.h"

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

int32_t readLineLimited(char*& text, uint64_t& capacity, FILE* stream, uint64_t maxStored)
{
	if (!text || capacity < LINE_MIN_CAPACITY) {
		if (!resize(text, capacity, LINE_FIRST_BLOCK))
			return -1;
	}
	uint64_t n = 0;
	for (;;) {
		// Where the stream shows what it has buffered, take as much of the
		// line as is there, up to the newline, the room left in the block
		// and the bound, in one copy.
		size_t buffered;
		const char* ahead = bufferedCharacters(stream, buffered);
		uint64_t take = buffered;
		if (take > capacity - 1 - n)
			take = capacity - 1 - n;
		if (take > maxStored - n)
			take = maxStored - n;
		if (take > 0) {
			const void* newline = memchr(ahead, '\n', size_t(take));
			if (newline)
				take = uint64_t(static_cast<const char*>(newline) - ahead) + 1;
			memcpy(text + n, ahead, size_t(take));
			consumeBuffered(stream, size_t(take));
			n += take;
			if (newline) {
				text[n] = '\0';
				return int32_t(n);
			}
		} else {
			// One character at a time: where the buffer is empty (which
			// refills it), at the bound, or where the stream shows nothing.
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
		}
		if (needsRoom(n, capacity, maxStored)) {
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
