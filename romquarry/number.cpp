#include "romquarry/number.h"

#include <cstdint>
#include <cstdlib>

// The hexadecimal digit's value, or -1.
static int hexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// The white space that strtoull skips in the C locale, in which this
// program runs.
static bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

unsigned long long readNumber(const char* text, char** end)
{
	const char* p = text;
	while (isBlank(*p))
		p++;
	if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X') || hexDigit(p[2]) < 0)
		return strtoull(text, end, 0);
	p += 2;
	uint64_t value = 0;
	int digits = 0;
	for (int d; (d = hexDigit(*p)) >= 0; p++) {
		if (value == 0 && d == 0)
			continue; // a leading zero adds nothing, and no risk of overflow
		if (++digits > 16)
			return strtoull(text, end, 0); // overflow: strtoull says how
		value = value << 4 | uint64_t(d);
	}
	*end = const_cast<char*>(p);
	return value;
}
