// Names and other bytes that come from files, shown on a terminal or in a
// line-based text: a control byte or DEL would move the cursor, start an
// escape sequence or begin a row of its own, so each is shown as "\xHH".
// Every other byte, UTF-8 included, goes through as it is.
#ifndef COMMON_SHOWN_NAME_H
#define COMMON_SHOWN_NAME_H

#include <cstddef>
#include <cstdio>
#include <string>

// Whether `c` is shown as "\xHH".
bool shownEscaped(unsigned char c, bool keepNewlines);

// `name` with every control byte (the newline too) and DEL as "\xHH".
std::string shownName(const std::string& name);

// Writes `size` bytes of a message, each control byte and DEL as "\xHH",
// but, where `keepNewlines`, the newline: those are the message's own lines.
void writeShown(FILE* stream, const char* text, size_t size, bool keepNewlines);

#endif
