#include "romquarry/scan/number.h"

#include "romquarry/scan/chars.h"

static const unsigned BASE_OCTAL = 8;
static const unsigned BASE_DECIMAL = 10;
static const unsigned BASE_HEXADECIMAL = 16;

// The largest value that one more digit can follow without passing 2^64 - 1
// (for the base's constants to be folded, not divided out per number).
static uint64_t mostBefore(unsigned base)
{
	return base == BASE_HEXADECIMAL ? UINT64_MAX / BASE_HEXADECIMAL
	       : base == BASE_OCTAL     ? UINT64_MAX / BASE_OCTAL
	                                : UINT64_MAX / BASE_DECIMAL;
}

static uint64_t lastDigitAfter(unsigned base)
{
	return base == BASE_HEXADECIMAL ? UINT64_MAX % BASE_HEXADECIMAL
	       : base == BASE_OCTAL     ? UINT64_MAX % BASE_OCTAL
	                                : UINT64_MAX % BASE_DECIMAL;
}

uint64_t readNumber(const char* text, const char** end)
{
	const char* p = text;
	while (isCSpace(*p))
		p++;
	bool negative = *p == '-';
	if (*p == '-' || *p == '+')
		p++;
	unsigned base = BASE_DECIMAL;
	if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitOf(p[2]) < BASE_HEXADECIMAL) {
		base = BASE_HEXADECIMAL;
		p += 2;
	} else if (p[0] == '0') {
		base = BASE_OCTAL;
	}
	if (digitOf(*p) >= base) {
		*end = text;
		return 0;
	}
	const uint64_t most = mostBefore(base), lastDigit = lastDigitAfter(base);
	uint64_t value = 0;
	bool overflow = false;
	for (unsigned d; (d = digitOf(*p)) < base; p++) {
		if (value > most || (value == most && d > lastDigit))
			overflow = true;
		value = value * base + d;
	}
	*end = p;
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
