// Reading the numbers of a directive, the same on every C library.
#ifndef ROMQUARRY_SCAN_NUMBER_H
#define ROMQUARRY_SCAN_NUMBER_H

#include <cstdint>

// The number at `text` as strtoull with base 0 reads it under the C90 rules:
// leading white space (blank, tab, newline, vertical tab, form feed,
// carriage return) skipped; an optional "+" or "-" ("-" negates the value
// modulo 2^64); then "0x" or "0X" and hexadecimal digits, or "0" and octal
// digits, or decimal digits, as many as are valid for the base. A value too
// large for 64 bits gives 2^64 - 1, sign or not. `end` is left behind the
// last digit taken, or at `text` when there is none. A "0b" prefix means
// nothing here: "0b101" reads as 0 and ends at the "b".
uint64_t readNumber(const char* text, const char** end);

// Where nothing converts at `p`, nor from any later place before the first
// character that is not white space: one past that character, or the end of
// the text.
const char* pastUnreadable(const char* p);

// The next non-zero number of a directive from `p` on: each number read,
// `p` moves one character past it (the separator, unexamined); where none
// can be read, one character on; a zero counts as no number, and sets
// `zero`. False when the text ends first. Linear in the length of the text.
// `numberEnd`, where given, is left behind the last digit of the number.
// Inline: it is called twice for every directive.
inline bool nextNonZeroNumber(const char*& p, uint64_t& value, bool& zero, const char** numberEnd = nullptr)
{
	while (*p != '\0') {
		const char* end;
		value = readNumber(p, &end);
		if (end == p) {
			p = pastUnreadable(p);
			continue;
		}
		p = *end == '\0' ? end : end + 1;
		if (value != 0) {
			if (numberEnd)
				*numberEnd = end;
			return true;
		}
		zero = true;
	}
	return false;
}

#endif
