// The parts of a statement: labels in front, the name, the operands and the
// strings among them.
#include "romquarry/gas/assembly.h"

std::string lowerCase(std::string_view text)
{
	std::string lower(text);
	for (char& c : lower)
		c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
	return lower;
}

// Each round takes one label off the front, until the symbol characters found are not followed by
// a colon: "a: b:: .word 1" gives ".word" with "1" in `rest`. Both results are views into the
// statement's text.
std::string_view statementName(Assembly& a, std::string_view statement, bool defineLabels, std::string_view& rest)
{
	for (;;) {
		size_t n = 0;
		while (n < statement.size() && isSymbolChar(statement[n]))
			n++;
		// The preprocessing takes out blanks in front of a colon (asked
		// only where blanks and a colon follow the name).
		size_t colon = n;
		while (colon < statement.size() && isBlank(statement[colon]))
			colon++;
		if (colon > n && colon < statement.size() && statement[colon] == ':' && !preprocessing(a))
			colon = n;
		// A colon with no name before it ends the loop too, so `label` below has a first character
		// to test.
		if (n == 0 || colon >= statement.size() || statement[colon] != ':') {
			rest = trimBlanks(statement.substr(n));
			return statement.substr(0, n);
		}
		std::string_view label = statement.substr(0, n);
		n = colon;
		// A double colon goes as one; its second half would otherwise end the next round with an
		// empty name.
		size_t colons = n + 1 < statement.size() && statement[n + 1] == ':' ? 2 : 1;
		if (defineLabels && !isDecimalDigit(label[0]))
			defineLabel(a, label);
		statement = trimBlanks(statement.substr(n + colons));
	}
}

// Colons mean nothing here: "a: nop" gives "a", with ": nop" in `rest`.
std::string_view statementName(std::string_view statement, std::string_view& rest)
{
	size_t n = 0;
	while (n < statement.size() && isSymbolChar(statement[n]))
		n++;
	rest = trimBlanks(statement.substr(n));
	return statement.substr(0, n);
}

// The result points into `buffer` and lasts only as long as it does. A name of NAME_BUFFER
// characters or more gives an empty view.
std::string_view lowerCaseName(std::string_view name, char (&buffer)[NAME_BUFFER])
{
	if (name.size() >= NAME_BUFFER)
		return std::string_view();
	for (size_t i = 0; i < name.size(); i++)
		buffer[i] = char(name[i] >= 'A' && name[i] <= 'Z' ? name[i] - 'A' + 'a' : name[i]);
	return std::string_view(buffer, name.size());
}

// On failure `text` stays as it was, but `value` may hold what was read so far.
bool readString(std::string_view& text, std::string& value)
{
	value.clear();
	if (text.empty() || text[0] != '"')
		return false;
	size_t i = 1;
	while (i < text.size() && text[i] != '"') {
		size_t stop = i;
		while (stop < text.size() && text[stop] != '"' && text[stop] != '\\')
			stop++;
		value.append(text.data() + i, stop - i);
		i = stop;
		if (i >= text.size() || text[i] == '"')
			break;
		i++;
		if (i >= text.size())
			break;
		char e = text[i++];
		unsigned code = 0;
		switch (e) {
		case 'b': value += '\b'; break;
		case 'f': value += '\f'; break;
		case 'n': value += '\n'; break;
		case 'r': value += '\r'; break;
		case 't': value += '\t'; break;
		case 'x':
		case 'X':
			// Takes every hex digit that follows, and the cast keeps the low eight bits: \x1234
			// gives 0x34.
			for (int d; i < text.size() && (d = digitValue(text[i], 16)) >= 0; i++)
				code = code * 16 + unsigned(d);
			value += char(code);
			break;
		default:
			if (digitValue(e, 8) >= 0) {
				code = digitOf(e);
				// At most three octal digits in all: \1234 is the character 83 and then a "4".
				for (int k = 0, d; k < 2 && i < text.size() && (d = digitValue(text[i], 8)) >= 0; k++, i++)
					code = code * 8 + unsigned(d);
				value += char(code);
			} else {
				value += e;
			}
		}
	}
	if (i >= text.size())
		return false;
	text = trimBlanks(text.substr(i + 1));
	return true;
}
