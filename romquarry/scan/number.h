// Reading numbers, the same on every C library: the digits of a base, for
// every reading, and the numbers of a directive as the plain reading and
// --defsym take them.
#ifndef ROMQUARRY_SCAN_NUMBER_H
#define ROMQUARRY_SCAN_NUMBER_H

#include <cstdint>

#include "romquarry/scan/chars.h"

// The run of digits of `base` (2, 8, 10 or 16) from `p` on, up to `end` or,
// where `end` is null, up to the first byte that is not one (a NUL ends
// every run): their value into `value`, and whether it passed 2^64 - 1 into
// `overflow` (the value is then what is left modulo 2^64). Returns where the
// run ends, `p` itself when there is no digit. Inline: the plain reading
// reads every directive's numbers through it.
inline const char* readDigits(const char* p, const char* end, unsigned base, uint64_t& value, bool& overflow)
{
	// The largest value that one more digit can follow without passing
	// 2^64 - 1, and the largest digit that may follow it then: the base's
	// constants are folded, not divided out per number.
	const uint64_t most = base == 16 ? UINT64_MAX / 16 : base == 10 ? UINT64_MAX / 10 : base == 8 ? UINT64_MAX / 8 : UINT64_MAX / 2;
	const uint64_t lastDigit = base == 16 ? UINT64_MAX % 16 : base == 10 ? UINT64_MAX % 10 : base == 8 ? UINT64_MAX % 8 : UINT64_MAX % 2;
	value = 0;
	overflow = false;
	for (unsigned d; p != end && (d = digitOf(*p)) < base; p++) {
		if (value > most || (value == most && d > lastDigit))
			overflow = true;
		value = value * base + d;
	}
	return p;
}

// The number at `text` as the C library's conversion to unsigned long long
// with base 0 reads it under the C90 rules: leading white space (blank,
// tab, newline, vertical tab, form feed, carriage return) skipped; an
// optional "+" or "-" ("-" negates the value modulo 2^64); then "0x" or
// "0X" and hexadecimal digits, or "0" and octal digits, or decimal digits,
// as many as are valid for the base (the run of readDigits). A value too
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
