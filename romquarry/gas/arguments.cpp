// Macro arguments, split as the assembler splits them.
#include <cstring>

#include "romquarry/gas/assembly.h"

static bool isWordEdge(char c)
{
	// A quote counts as a word's edge, so two quoted strings with a blank between them become two
	// arguments.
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

// Where the arguments are written: into `out`, from its start, `used`
// bytes so far. No argument is longer than the text it is split from
// (quotes, commas and blanks are only taken out, a run of blanks at most
// kept as one), so `out` is given room for the text once (it keeps its size
// from call to call, and only grows) and runs are copied in as they are
// scanned; a write past that room, which the splitting never makes, would
// be given more all the same.
struct ArgumentOut {
	std::string& out;
	char* base;
	size_t used;
};

// Makes room for `n` more bytes.
static void ensureRoom(ArgumentOut& w, size_t n)
{
	if (n > w.out.size() - w.used) {
		w.out.resize(w.used + n);
		w.base = &w.out[0];
	}
}

static void put(ArgumentOut& w, const char* from, size_t n)
{
	ensureRoom(w, n);
	memcpy(w.base + w.used, from, n);
	w.used += n;
}

static void put(ArgumentOut& w, char c)
{
	put(w, &c, 1);
}

// A value that begins with a string is that string, without its quotes,
// and ends where it closes (what follows starts the next argument, with or
// without a comma between): a backslash keeps the character after it in
// the string, and two quotes side by side stand for one. Returns where the
// string ends. The string is put after what `w` holds.
static size_t readLeadingString(std::string_view text, size_t open, ArgumentOut& w)
{
	size_t i = open + 1;
	size_t run = i; // the start of the text copied as it stands
	while (i < text.size()) {
		if (text[i] == '\\' && i + 1 < text.size()) {
			i += 2;
			continue;
		}
		if (text[i] == '"') {
			put(w, text.data() + run, i - run);
			if (i + 1 < text.size() && text[i + 1] == '"') {
				put(w, '"');
				i += 2;
				run = i;
				continue;
			}
			return i + 1;
		}
		i++;
	}
	put(w, text.data() + run, i - run);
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
		arguments.emplace_back(out.data() + start, end - start);
		start = end;
	}
	return arguments;
}

bool splitArguments(std::string_view text, std::string& out, std::vector<size_t>& ends,
                    std::vector<std::string_view>* rests)
{
	bool characters = false;
	ends.clear();
	text = trimBlanks(text);
	if (out.size() < text.size())
		out.resize(text.size());
	ArgumentOut w{out, &out[0], 0};
	size_t i = 0;
	while (i < text.size()) {
		size_t start = w.used; // where this argument begins in `out`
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
			if (c == '"' && startsValue(std::string_view(w.base + start, w.used - start))) {
				i = readLeadingString(text, i, w);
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
				put(w, text.data() + i + 1, std::min(close, text.size()) - i - 1);
				i = std::min(close + 1, text.size());
				continue;
			}
			if (c == '\'') {
				// A character constant: the character behind the quote (and
				// behind its backslash) is no comma or blank of the list.
				size_t n = 1;
				if (i + n < text.size())
					n += text[i + n] == '\\' && i + n + 1 < text.size() ? 2 : 1;
				put(w, text.data() + i, n);
				i += n;
				if (i < text.size() && text[i] == '\'' && n >= 2)
					put(w, text[i++]); // its closing quote
				afterCharacter = true;
				characters = true;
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
					put(w, ' ');
				ended = split;
				continue;
			}
			// What comes up to the next comma, quote, character constant or
			// blank is taken as it stands, copied as it is scanned (into
			// room for all the text still to come).
			ensureRoom(w, text.size() - i);
			char* to = w.base + w.used - i;
			do {
				to[i] = text[i];
				i++;
			} while (i < text.size() && !inCharClass(text[i], CHAR_ARGUMENT_STOP));
			w.used = size_t(to + i - w.base);
			afterCharacter = false;
		}
		ends.push_back(w.used);
	}
	return characters;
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

