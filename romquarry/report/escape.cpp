/*
 * Turns names that may hold any bytes into text that JSON and XML accept. Both writers walk a name
 * with decodeUtf8, which moves one byte on when a sequence is invalid, so the bytes after it are
 * tried afresh.
 */
#include "romquarry/report/escape.h"

#include <cstdio>
#include <vector>

static const char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD
static const char ELLIPSIS[] = "\xE2\x80\xA6";    // U+2026

size_t decodeUtf8(const std::string& text, size_t i, uint32_t& codePoint)
{
	unsigned char first = static_cast<unsigned char>(text[i]);
	codePoint = UTF8_INVALID;
	if (first < 0x80) {
		codePoint = first;
		return 1;
	}
	size_t length;
	uint32_t value, least;
	if (first >= 0xC2 && first <= 0xDF) {
		length = 2, value = first & 0x1F, least = 0x80;
	} else if (first >= 0xE0 && first <= 0xEF) {
		length = 3, value = first & 0x0F, least = 0x800;
	} else if (first >= 0xF0 && first <= 0xF4) {
		length = 4, value = first & 0x07, least = 0x10000;
	} else {
		return 1;
	}
	if (text.size() - i < length)
		return 1;
	for (size_t k = 1; k < length; k++) {
		unsigned char next = static_cast<unsigned char>(text[i + k]);
		if ((next & 0xC0) != 0x80)
			return 1;
		value = value << 6 | (next & 0x3F);
	}
	// The least value for a length catches overlong forms: E0 80 80 decodes to 0, below 0x800. ED
	// A0 80 decodes to 0xD800, a surrogate.
	if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
		return 1;
	codePoint = value;
	return length;
}

std::string jsonString(const std::string& text)
{
	std::string out = "\"";
	for (size_t i = 0; i < text.size();) {
		uint32_t c;
		size_t length = decodeUtf8(text, i, c);
		if (c == UTF8_INVALID) {
			out += "\\ufffd";
		} else if (c == '"' || c == '\\') {
			out += '\\';
			out += char(c);
		} else if (c < 0x20) {
			char escape[8];
			snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
			out += escape;
		} else {
			out.append(text, i, length);
		}
		i += length;
	}
	return out + "\"";
}

// Whether XML 1.0 can hold the character at all.
static bool xmlCharacter(uint32_t c)
{
	if (c < 0x20)
		return c == '\t' || c == '\n' || c == '\r';
	return c != UTF8_INVALID && c != 0xFFFE && c != 0xFFFF;
}

std::string xmlText(const std::string& text, size_t limit)
{
	std::string out;
	std::vector<size_t> starts; // where each character begins in `out`
	for (size_t i = 0; i < text.size();) {
		uint32_t c;
		size_t length = decodeUtf8(text, i, c);
		starts.push_back(out.size());
		if (!xmlCharacter(c))
			out += REPLACEMENT;
		else if (c == '&')
			out += "&amp;";
		else if (c == '<')
			out += "&lt;";
		else if (c == '>')
			out += "&gt;";
		else if (c == '"')
			out += "&quot;";
		else
			out.append(text, i, length);
		i += length;
	}
	if (out.size() <= limit)
		return out;
	size_t room = limit > sizeof ELLIPSIS - 1 ? limit - (sizeof ELLIPSIS - 1) : 0;
	// The cut moves back a whole written character at a time, so neither an entity nor a UTF-8
	// sequence is split. With a limit of 10, 7 bytes are left beside the ellipsis: "abcd&amp;xyz"
	// keeps only "xyz", as the entity would make it 8.
	size_t cut = out.size();
	for (size_t k = starts.size(); k-- > 0 && out.size() - starts[k] <= room;)
		cut = starts[k];
	return ELLIPSIS + out.substr(cut);
}
