// Macro and repeat bodies: gathered up to their closing directive, their
// parameters put in, and pushed as frames of statements.
#include <algorithm>

#include "romquarry/gas/assembly.h"

// How many macro calls and repeats may be open at once, together: the
// assembler's limit. Deeper nesting ends its run.
static const size_t EXPANSIONS_MAX = 101;

// How much text the open macro calls and repeat passes may hold together. A
// macro that calls itself with an argument that doubles would otherwise take
// all memory long before the nesting limit, in the assembler as here; real
// expansions stay far below this.
static const size_t EXPANSION_TEXT_MAX = size_t(32) << 20;

bool containsFileDirective(const std::string& text)
{
	std::string lower = lowerCase(text);
	return lower.find(".incbin") != std::string::npos || lower.find(".include") != std::string::npos;
}

// One statement of a body, where it stands.
static void appendStatement(const Assembly& a, Body& body, std::string_view statement)
{
	body.text.append(statement.data(), statement.size());
	body.text += '\n';
	body.shown.push_back(a.at);
	body.places.push_back(a.place);
}

void gatherBody(Assembly& a, std::initializer_list<const char*> openers, const char* closer,
                       const char* what, Body& body)
{
	Location start = a.at;
	int depth = 1;
	std::string_view statement, rest;
	for (;;) {
		if (!nextStatement(a, statement)) {
			// A body begun in an included file goes on in the file that
			// included it.
			size_t n = a.frames.size();
			if (n >= 2 && a.frames[n - 1].kind == FRAME_FILE && a.frames[n - 2].kind == FRAME_FILE) {
				endFrame(a);
				continue;
			}
			gasFailAt(a, start, GAS_NOT_CLOSED, what, closer);
		}
		// Labels in front do not hide the directive: `lab: .endm` closes
		// the body, with the label in it. The assembler does not take a
		// local label (`1:`) for one here.
		bool local = !statement.empty() && isDecimalDigit(statement[0]);
		std::string_view name = local ? statementName(statement, rest) : statementName(a, statement, false, rest);
		char buffer[NAME_BUFFER];
		std::string_view lower = lowerCaseName(name, buffer);
		if (lower == closer && --depth == 0) {
			if (name.data() != statement.data())
				appendStatement(a, body, trimBlanks(statement.substr(0, size_t(name.data() - statement.data()))));
			return;
		}
		if (std::find(openers.begin(), openers.end(), lower) != openers.end())
			depth++;
		appendStatement(a, body, statement);
	}
}

void checkExpansionRoom(const Assembly& a, size_t size, size_t room)
{
	if (size > room)
		gasFail(a, GAS_EXPANSION_TOO_LARGE, EXPANSION_TEXT_MAX >> 20);
}

size_t expansionRoom(const Assembly& a, const Frame* refilled)
{
	size_t used = 0;
	for (const Frame& f : a.frames) {
		if (f.kind != FRAME_FILE && &f != refilled)
			used += f.text.size();
	}
	return used < EXPANSION_TEXT_MAX ? EXPANSION_TEXT_MAX - used : 0;
}

std::string substitute(const Assembly& a, std::string_view text, const std::vector<std::string>& names,
                       const std::vector<std::string>& values, const std::string& calls, size_t room)
{
	std::string out;
	out.reserve(std::min(text.size(), room));
	size_t i = 0;
	while (i < text.size()) {
		// One value at most goes in past the room before this stops it, and
		// values come from text that was itself held to it.
		checkExpansionRoom(a, out.size(), room);
		size_t slash = text.find('\\', i);
		if (slash == std::string_view::npos || slash + 1 >= text.size()) {
			out.append(text.substr(i));
			break;
		}
		out.append(text.substr(i, slash - i));
		i = slash + 1;
		if (text.compare(i, 2, "()") == 0) {
			i += 2;
			continue;
		}
		if (text[i] == '@' && !calls.empty()) {
			out += calls;
			i++;
			continue;
		}
		size_t n = 0;
		while (i + n < text.size() && isSymbolChar(text[i + n]))
			n++;
		std::string_view word = text.substr(i, n);
		auto found = std::find(names.begin(), names.end(), word);
		if (n > 0 && found != names.end()) {
			out += values[size_t(found - names.begin())];
			i += n;
		} else {
			out += '\\';
		}
	}
	checkExpansionRoom(a, out.size(), room);
	return out;
}

void pushExpansion(Assembly& a, Frame frame)
{
	size_t open = 0;
	for (const Frame& f : a.frames)
		open += f.kind != FRAME_FILE ? 1 : 0;
	if (open >= EXPANSIONS_MAX)
		gasFail(a, GAS_MACROS_NESTED);
	frame.from = a.at;
	frame.conditionsAtStart = a.conditions.size();
	a.frames.push_back(std::move(frame));
}

