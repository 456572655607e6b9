// Macro arguments, split as the assembler splits them.
#include "romquarry/gas/assembly.h"

static bool isWordEdge(char c)
{
	return isSymbolChar(c) || c == '"';
}

// Whether a string that begins here begins the argument's value: nothing
// before it, or only the NAME= of a keyword argument.
static bool startsValue(std::string_view argument)
{
	if (argument.empty())
		return true;
	if (argument.back() != '=' || argument.size() < 2)
		return false;
	for (size_t k = 0; k + 1 < argument.size(); k++)
		if (!isSymbolChar(argument[k]))
			return false;
	return true;
}

// A value that begins with a string is that string, without its quotes,
// and ends where it closes (what follows starts the next argument, with or
// without a comma between): a backslash keeps the character after it in
// the string, and two quotes side by side stand for one. Returns where the
// string ends. The string is appended to `argument`.
static size_t readLeadingString(std::string_view text, size_t open, std::string& argument)
{
	size_t i = open + 1;
	while (i < text.size()) {
		if (text[i] == '\\' && i + 1 < text.size()) {
			argument.append(text.substr(i, 2));
			i += 2;
			continue;
		}
		if (text[i] == '"') {
			if (i + 1 < text.size() && text[i + 1] == '"') {
				argument += '"';
				i += 2;
				continue;
			}
			return i + 1;
		}
		argument += text[i++];
	}
	return i;
}

std::vector<std::string> splitArguments(std::string_view text, std::vector<std::string_view>* rests)
{
	std::string out;
	std::vector<size_t> ends;
	splitArguments(text, out, ends, rests);
	std::vector<std::string> arguments;
	arguments.reserve(ends.size());
	size_t start = 0;
	for (size_t end : ends) {
		arguments.emplace_back(out, start, end - start);
		start = end;
	}
	return arguments;
}

void splitArguments(std::string_view text, std::string& out, std::vector<size_t>& ends,
                    std::vector<std::string_view>* rests)
{
	out.clear();
	ends.clear();
	size_t i = 0;
	text = trimBlanks(text);
	while (i < text.size()) {
		size_t start = out.size(); // where this argument begins in `out`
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
			if (c == '"' && startsValue(std::string_view(out).substr(start))) {
				i = readLeadingString(text, i, out);
				while (i < text.size() && isBlank(text[i]))
					i++;
				if (i < text.size() && text[i] == ',')
					i++;
				break;
			}
			if (c == '"') {
				size_t close = i + 1;
				while (close < text.size() && text[close] != '"')
					close += text[close] == '\\' ? 2 : 1;
				out.append(text.substr(i + 1, std::min(close, text.size()) - i - 1));
				i = std::min(close + 1, text.size());
				continue;
			}
			if (c == '\'') {
				// A character constant: the character behind the quote (and
				// behind its backslash) is no comma or blank of the list.
				size_t n = 1;
				if (i + n < text.size())
					n += text[i + n] == '\\' && i + n + 1 < text.size() ? 2 : 1;
				out.append(text.substr(i, n));
				i += n;
				if (i < text.size() && text[i] == '\'' && n >= 2)
					out += text[i++]; // its closing quote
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
					out += ' ';
				ended = split;
				continue;
			}
			// What comes up to the next comma, quote, character constant or
			// blank is taken as it stands.
			size_t run = i + 1;
			while (run < text.size() && !inCharClass(text[run], CHAR_ARGUMENT_STOP))
				run++;
			out.append(text.data() + i, run - i);
			i = run;
			afterCharacter = false;
		}
		ends.push_back(out.size());
	}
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

