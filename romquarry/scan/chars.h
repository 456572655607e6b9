// The classes of bytes that the readings of scripts and sources tell apart,
// and the value of each byte as a digit: one table for both readings. Only
// the bytes named below are in a class; 0x80 to 0xFF are in none but the
// symbol classes (the assembler takes them in names, as UTF-8 writes them).
#ifndef ROMQUARRY_SCAN_CHARS_H
#define ROMQUARRY_SCAN_CHARS_H

#include <cstdint>

// What each byte is to a reader: a bit for each class.
enum CharClass : uint8_t {
	CHAR_SYMBOL_START = 1, // may start an assembler symbol: letters, "_", ".", "$", 0x80 to 0xFF
	CHAR_SYMBOL = 2,       // may go on with one: those and digits
	CHAR_LINE_STOP = 4,    // ends a line or needs a look when it is cut: newline, NUL, quotes, backslash, "@/;"
	CHAR_STRING_STOP = 8,  // ends a string or needs a look in one: newline, NUL, quote, backslash
	CHAR_C_SPACE = 16,     // white space of the "C" locale: blank, tab, newline, vertical tab, form feed, return
	CHAR_BLANK = 32,       // what separates words in a statement: blank and tab
	CHAR_TRIMMED = 64,     // what a statement is trimmed of at its ends: blank, tab, return, form feed, vertical tab
	CHAR_ARGUMENT_STOP = 128, // ends a run of a macro argument: comma, quotes, blank, tab
};

// A digit's value, up to 15 ('a' to 'f' in either case), or NOT_A_DIGIT,
// which is above every base.
static const uint8_t NOT_A_DIGIT = 99;

struct CharClasses {
	uint8_t classes[256];
	uint8_t digits[256];
};

constexpr CharClasses makeCharClasses()
{
	CharClasses t{};
	for (int c = 0; c < 256; c++) {
		bool letter =
		    (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$' || c >= 0x80;
		bool digit = c >= '0' && c <= '9';
		bool stringStop = c == '\n' || c == '\0' || c == '"' || c == '\\';
		bool lineStop = stringStop || c == '\'' || c == '@' || c == '/' || c == ';';
		bool blank = c == ' ' || c == '\t';
		bool trimmed = blank || c == '\r' || c == '\f' || c == '\v';
		bool cSpace = trimmed || c == '\n';
		bool argumentStop = blank || c == ',' || c == '"' || c == '\'';
		t.classes[c] = uint8_t((letter ? CHAR_SYMBOL_START : 0) | (letter || digit ? CHAR_SYMBOL : 0) |
		                       (lineStop ? CHAR_LINE_STOP : 0) | (stringStop ? CHAR_STRING_STOP : 0) |
		                       (cSpace ? CHAR_C_SPACE : 0) | (blank ? CHAR_BLANK : 0) | (trimmed ? CHAR_TRIMMED : 0) |
		                       (argumentStop ? CHAR_ARGUMENT_STOP : 0));
		t.digits[c] = uint8_t(digit                    ? c - '0'
		                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
		                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
		                                             : NOT_A_DIGIT);
	}
	return t;
}

static constexpr CharClasses CHAR_CLASSES = makeCharClasses();

inline bool inCharClass(char c, CharClass which)
{
	return CHAR_CLASSES.classes[uint8_t(c)] & which;
}

inline bool isCSpace(char c)
{
	return inCharClass(c, CHAR_C_SPACE);
}

inline bool isBlank(char c)
{
	return inCharClass(c, CHAR_BLANK);
}

inline bool isTrimmed(char c)
{
	return inCharClass(c, CHAR_TRIMMED);
}

inline bool isSymbolStart(char c)
{
	return inCharClass(c, CHAR_SYMBOL_START);
}

inline bool isSymbolChar(char c)
{
	return inCharClass(c, CHAR_SYMBOL);
}

// The value of `c` as a digit of any base up to 16, or NOT_A_DIGIT.
inline unsigned digitOf(char c)
{
	return CHAR_CLASSES.digits[uint8_t(c)];
}

inline bool isDecimalDigit(char c)
{
	return digitOf(c) < 10;
}

// The value of `c` as a digit in `base` (2 to 16), or -1.
inline int digitValue(char c, int base)
{
	int d = CHAR_CLASSES.digits[uint8_t(c)];
	return d < base ? d : -1;
}

#endif
