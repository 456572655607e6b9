// Reading a text stream line by line into one growable block.
#ifndef ROMQUARRY_SCAN_LINE_READER_H
#define ROMQUARRY_SCAN_LINE_READER_H

#include <cstdint>
#include <cstdio>

struct LineBuffer {
	char* text;        // owned block, or null before the first line
	uint64_t capacity; // size of the block in bytes
};

static const uint64_t LINE_FIRST_BLOCK = 128;
static const uint64_t LINE_MIN_CAPACITY = 4;
static const uint64_t LINE_GROWTH = 2;
// The longest line, newline included, whose length the result can carry.
static const uint64_t LINE_MAX_STORED = INT32_MAX;

// Stores the next line of `stream`, its newline included when it has one,
// followed by a NUL, and returns the number of characters stored. Returns -1
// when no line was delivered: the caller then looks at feof(stream) to tell
// the end of input from a failure. The block may move at every call.
int32_t readLine(LineBuffer& buffer, FILE* stream);

// readLine with a smaller bound on the stored length: a longer line gives -1
// with the end-of-file indicator clear.
int32_t readLineLimited(char*& text, uint64_t& capacity, FILE* stream, uint64_t maxStored);

#endif
