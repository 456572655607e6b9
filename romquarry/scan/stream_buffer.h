// What a stdio stream has read ahead, for readers that take whole runs of
// characters at once instead of one call per character.
#ifndef ROMQUARRY_SCAN_STREAM_BUFFER_H
#define ROMQUARRY_SCAN_STREAM_BUFFER_H

#include <cstddef>
#include <cstdio>

// The characters that `stream` has buffered and not yet delivered: a pointer
// to them and, in `count`, how many there are (0 when there are none, or
// where the C library does not tell; then read with getc_unlocked).
const char* bufferedCharacters(FILE* stream, size_t& count);

// Marks the first `count` buffered characters as delivered.
void consumeBuffered(FILE* stream, size_t count);

#endif
