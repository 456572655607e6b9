// Macro arguments, split as the assembler splits them.
#include "romquarry/gas/assembly.h"

static bool isWordEdge(char c)
{
	return isSymbolChar(c) || c == '"';
}

std::vector<std::string> splitArguments(std::string_view text, std::vector<std::string_view>* rests)
{
	std::vector<std::string> arguments;
	size_t i = 0;
	text = trimBlanks(text);
	while (i < text.size()) {
		std::string argument;
		if (rests)
			rests->emplace_back(text.substr(i));
		bool ended = false;
		bool afterCharacter = false; // the last thing put in was a character constant
		while (i < text.size() && !ended) {
			char c = text[i];
			if (c == ',') {
				i++;
				break;
			}
			if (c == '"') {
				size_t close = i + 1;
				while (close < text.size() && text[close] != '"')
					close += text[close] == '\\' ? 2 : 1;
				argument.append(text.substr(i + 1, std::min(close, text.size()) - i - 1));
				i = std::min(close + 1, text.size());
				continue;
			}
			if (c == '\'') {
				// A character constant: the character behind the quote (and
				// behind its backslash) is no comma or blank of the list.
				size_t n = 1;
				if (i + n < text.size())
					n += text[i + n] == '\\' && i + n + 1 < text.size() ? 2 : 1;
				argument.append(text.substr(i, n));
				i += n;
				if (i < text.size() && text[i] == '\'' && n >= 2)
					argument += text[i++]; // its closing quote
				afterCharacter = true;
				continue;
			}
			if (isBlank(c)) {
				size_t next = i;
				while (next < text.size() && isBlank(text[next]))
					next++;
				// Blanks behind a character constant do not split: what
				// follows goes on its number ('a 'b, 'a 1).
				bool split = next < text.size() && i > 0 && !afterCharacter && isWordEdge(text[i - 1]) &&
				             (isWordEdge(text[next]) || text[next] == '\'');
				i = next;
				if (i < text.size() && text[i] == ',')
					continue;
				if (afterCharacter && i < text.size() && (text[i] == '\'' || isDecimalDigit(text[i])))
					argument += ' ';
				ended = split;
				continue;
			}
			argument += c;
			i++;
			afterCharacter = false;
		}
		arguments.push_back(std::move(argument));
	}
	return arguments;
}

std::string restAsWritten(std::string_view text)
{
	std::string out;
	for (size_t i = 0; i < text.size(); i++) {
		out += text[i];
		if (text[i] == ',')
			while (i + 1 < text.size() && isBlank(text[i + 1]))
				i++;
	}
	return std::string(trimBlanks(out));
}

