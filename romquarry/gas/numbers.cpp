// Numbers as the assembler writes them: decimal, hexadecimal, octal,
// binary, and character constants.
#include "romquarry/gas/assembly.h"
#include "romquarry/scan/number.h"

Value numberValue(std::string_view& text)
{
	int base = 10;
	size_t i = 0;
	// "0x" with no digit behind it is 0.
	if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
	    (text.size() == 2 || digitValue(text[2], 16) < 0)) {
		std::string_view written = text.substr(0, 2);
		text.remove_prefix(2);
		if (!text.empty() && isSymbolChar(text[0]))
			return notConstantValue(VALUE_INVALID,
			                        formatted(GAS_MALFORMED_NUMBER, int(written.size()), written.data(), text[0]));
		return constantValue(0);
	}
	if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && digitValue(text[2], 16) >= 0) {
		base = 16;
		i = 2;
	} else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B') && digitValue(text[2], 2) >= 0) {
		base = 2;
		i = 2;
	} else if (text[0] == '0' && text.size() > 1 && digitValue(text[1], 10) >= 0) {
		// Octal, also where an 8 or a 9 follows: the number ends there.
		base = 8;
		i = 1;
	}
	uint64_t value;
	bool overflow;
	size_t first = i;
	i = size_t(readDigits(text.data() + i, text.data() + text.size(), unsigned(base), value, overflow) - text.data());
	std::string_view written = text.substr(0, i);
	text.remove_prefix(i);
	// "1f" and "1b" refer to the local label "1" ahead or behind.
	if (base == 10 || (base == 8 && i == first)) {
		if (!text.empty() && (text[0] == 'f' || text[0] == 'b') && (text.size() == 1 || !isSymbolChar(text[1]))) {
			char direction = text[0];
			text.remove_prefix(1);
			return notConstantValue(VALUE_ADDRESS,
			                        formatted(GAS_LOCAL_LABEL, int(written.size()), written.data(), direction));
		}
	}
	if (!text.empty() && isSymbolChar(text[0]))
		return notConstantValue(VALUE_INVALID,
		                        formatted(GAS_MALFORMED_NUMBER, int(written.size()), written.data(), text[0]));
	if (overflow)
		return notConstantValue(VALUE_INVALID, formatted(GAS_NUMBER_TOO_LARGE, int(written.size()), written.data()));
	return constantValue(value);
}

// The code of the character constant behind the quote at the front of
// `text` ('c, '\c, with a closing quote taken when there is one: 'c'), and
// `text` moved past it.
static uint64_t characterCode(std::string_view& text)
{
	text.remove_prefix(1);
	if (text.empty())
		return '\n';
	uint64_t value = uint8_t(text[0]);
	text.remove_prefix(1);
	if (value == '\\' && !text.empty()) {
		char e = text[0];
		text.remove_prefix(1);
		value = e == 'b' ? 8 : e == 'f' ? 12 : e == 'n' ? 10 : e == 'r' ? 13 : e == 't' ? 9 : uint8_t(e);
	}
	if (!text.empty() && text[0] == '\'')
		text.remove_prefix(1);
	return value;
}

// `value` with the decimal digits of `code` written behind it.
static uint64_t appendDecimal(uint64_t value, uint64_t code)
{
	uint64_t scale = 10;
	while (scale <= code)
		scale *= 10;
	return value * scale + code;
}

// A character constant stands for its code written in decimal: decimal
// digits behind it go on the number, as do, across blanks, the codes of the
// character constants that follow it ('a 'b is 9798) and the digits behind
// the last of them ('a 1 is 971), as the assembler reads them.
Value characterValue(std::string_view& text)
{
	uint64_t value = characterCode(text);
	for (;;) {
		size_t blanks = 0;
		while (blanks < text.size() && isBlank(text[blanks]))
			blanks++;
		if (blanks < text.size() && text[blanks] == '\'') {
			text.remove_prefix(blanks);
			value = appendDecimal(value, characterCode(text));
			continue;
		}
		if (blanks < text.size() && isDecimalDigit(text[blanks]))
			text.remove_prefix(blanks);
		break;
	}
	while (!text.empty() && isDecimalDigit(text[0])) {
		value = value * 10 + digitOf(text[0]);
		text.remove_prefix(1);
	}
	return constantValue(value);
}
