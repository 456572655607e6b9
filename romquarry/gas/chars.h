// The classes of bytes that the --gas reading tells apart, in one table.
#ifndef ROMQUARRY_GAS_CHARS_H
#define ROMQUARRY_GAS_CHARS_H

#include <cstdint>

// What each byte is to the reader: a bit for each class.
enum CharClass : uint8_t {
	CHAR_SYMBOL_START = 1, // may start a symbol: letters, "_", ".", "$"
	CHAR_SYMBOL = 2,       // may go on with one: those and digits
	CHAR_LINE_STOP = 4,    // ends a line or needs a look when it is cut: newline, NUL, quotes, backslash, "@/;"
	CHAR_STRING_STOP = 8,  // ends a string or needs a look in one: newline, NUL, quote, backslash
};

struct CharClasses {
	uint8_t classes[256];
	int8_t digits[256]; // a digit's value up to 15, or 99
};

constexpr CharClasses makeCharClasses()
{
	CharClasses t{};
	for (int c = 0; c < 256; c++) {
		bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$';
		bool digit = c >= '0' && c <= '9';
		bool stringStop = c == '\n' || c == '\0' || c == '"' || c == '\\';
		bool lineStop = stringStop || c == '\'' || c == '@' || c == '/' || c == ';';
		t.classes[c] = uint8_t((letter ? CHAR_SYMBOL_START : 0) | (letter || digit ? CHAR_SYMBOL : 0) |
		                       (lineStop ? CHAR_LINE_STOP : 0) | (stringStop ? CHAR_STRING_STOP : 0));
		t.digits[c] = int8_t(digit ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99);
	}
	return t;
}

static constexpr CharClasses CHAR_CLASSES = makeCharClasses();

inline bool isSymbolStart(char c)
{
	return CHAR_CLASSES.classes[uint8_t(c)] & CHAR_SYMBOL_START;
}

inline bool isSymbolChar(char c)
{
	return CHAR_CLASSES.classes[uint8_t(c)] & CHAR_SYMBOL;
}

// The value of `c` as a digit in `base` (2 to 16), or -1.
inline int digitValue(char c, int base)
{
	int d = CHAR_CLASSES.digits[uint8_t(c)];
	return d < base ? d : -1;
}

#endif
