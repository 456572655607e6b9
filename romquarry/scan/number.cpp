#include "romquarry/scan/number.h"

static const unsigned BASE_OCTAL = 8;
static const unsigned BASE_DECIMAL = 10;
static const unsigned BASE_HEXADECIMAL = 16;

// The white space that strtoull skips in the C locale.
static bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Each character's value as a digit, or NOT_A_DIGIT: a table, since the
// reading looks up every digit of every directive.
static const unsigned NOT_A_DIGIT = 99;
struct DigitTable {
	unsigned char value[256];
};
static constexpr DigitTable makeDigitTable()
{
	DigitTable table{};
	for (int c = 0; c < 256; c++)
		table.value[c] = NOT_A_DIGIT;
	for (int c = '0'; c <= '9'; c++)
		table.value[c] = static_cast<unsigned char>(c - '0');
	for (int c = 'a'; c <= 'f'; c++)
		table.value[c] = table.value[c - 'a' + 'A'] = static_cast<unsigned char>(c - 'a' + 10);
	return table;
}
static constexpr DigitTable DIGITS = makeDigitTable();

static unsigned digitValue(char c)
{
	return DIGITS.value[static_cast<unsigned char>(c)];
}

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
	while (isBlank(*p))
		p++;
	bool negative = *p == '-';
	if (*p == '-' || *p == '+')
		p++;
	unsigned base = BASE_DECIMAL;
	if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < BASE_HEXADECIMAL) {
		base = BASE_HEXADECIMAL;
		p += 2;
	} else if (p[0] == '0') {
		base = BASE_OCTAL;
	}
	if (digitValue(*p) >= base) {
		*end = text;
		return 0;
	}
	const uint64_t most = mostBefore(base), lastDigit = lastDigitAfter(base);
	uint64_t value = 0;
	bool overflow = false;
	for (unsigned d; (d = digitValue(*p)) < base; p++) {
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
	while (isBlank(*p))
		p++;
	return *p != '\0' ? p + 1 : p;
}
