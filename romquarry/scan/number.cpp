/*
 * Reads a number's sign and base prefix, then leaves its digits to readDigits.
 */
#include "romquarry/scan/number.h"

#include "romquarry/scan/chars.h"

uint64_t readNumber(const char* text, const char** end)
{
	const char* p = text;
	while (isCSpace(*p))
		p++;
	bool negative = *p == '-';
	if (*p == '-' || *p == '+')
		p++;
	unsigned base = 10;
	// Without a hexadecimal digit behind it, "0x" reads as an octal 0 that ends at the "x".
	if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitOf(p[2]) < 16) {
		base = 16;
		p += 2;
	} else if (p[0] == '0') {
		// The 0 itself is kept as a digit: "0" alone must convert.
		base = 8;
	}
	uint64_t value;
	bool overflow;
	const char* past = readDigits(p, nullptr, base, value, overflow);
	if (past == p) {
		*end = text;
		return 0;
	}
	*end = past;
	if (overflow)
		return UINT64_MAX;
	return negative ? 0 - value : value;
}

const char* pastUnreadable(const char* p)
{
	while (isCSpace(*p))
		p++;
	return *p != '\0' ? p + 1 : p;
}
