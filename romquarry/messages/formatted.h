// Texts built from printf formats, and the place that a message line about
// a line of a file begins with.
#ifndef ROMQUARRY_MESSAGES_FORMATTED_H
#define ROMQUARRY_MESSAGES_FORMATTED_H

#include <cstdarg>
#include <cstdint>
#include <string>

#include "common/fail.h"

// "FILE:LINE: " as a piece of a format, taking the file (a C string) and the
// line (an int): the one way a message names a line. placeOf writes the
// same for a line of any size (the --gas reading counts lines on past 2^31,
// as the assembler does).
#define MSG_AT "%s:%d: "

// The text that printf would print for `format` and its arguments.
std::string formatted(const char* format, ...) ROMTOOLS_PRINTF(1, 2);
std::string formattedWith(const char* format, va_list args) ROMTOOLS_PRINTF(1, 0);

// MSG_AT for `file` and `line`.
std::string placeOf(const char* file, int64_t line);

#endif
