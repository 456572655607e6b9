#include "common/shown_name.h"

static const unsigned char FIRST_PRINTED = 0x20;
static const unsigned char DEL = 0x7F;
static const char HEX_DIGITS[] = "0123456789abcdef";

bool shownEscaped(unsigned char c, bool keepNewlines)
{
	return (c < FIRST_PRINTED && !(keepNewlines && c == '\n')) || c == DEL;
}

// "\xHH" for `c`.
static void appendEscaped(std::string& out, unsigned char c)
{
	out += "\\x";
	out += HEX_DIGITS[c >> 4];
	out += HEX_DIGITS[c & 0xF];
}

std::string shownName(const std::string& name)
{
	std::string out;
	out.reserve(name.size());
	for (char c : name) {
		if (shownEscaped(static_cast<unsigned char>(c), false))
			appendEscaped(out, static_cast<unsigned char>(c));
		else
			out += c;
	}
	return out;
}

void writeShown(FILE* stream, const char* text, size_t size, bool keepNewlines)
{
	for (size_t i = 0; i < size; i++) {
		unsigned char c = static_cast<unsigned char>(text[i]);
		if (shownEscaped(c, keepNewlines))
			fprintf(stream, "\\x%c%c", HEX_DIGITS[c >> 4], HEX_DIGITS[c & 0xF]);
		else
			fputc(c, stream);
	}
}
