// Macro and repeat bodies: gathered up to their closing directive, their
// parameters put in, and pushed as frames of statements.
#include <algorithm>
#include <charconv>
#include <cstring>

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

// The data directives that fill event scripts and tables: assembled, they
// emit bytes and change nothing the reading keeps.
static const std::string_view INERT_DIRECTIVES[] = {
	".byte", ".2byte", ".4byte", ".8byte", ".hword", ".short", ".word", ".long", ".int", ".quad",
};

// Whatever is put in for parameters behind such a name cannot change it;
// only a colon or an equals sign put in first could still make the
// statement a label or an assignment, which is checked when it is expanded.
uint8_t inertNameLength(std::string_view statement)
{
	size_t n = 0;
	while (n < statement.size() && isSymbolChar(statement[n]))
		n++;
	if (n == 0 || statement[0] != '.' || n >= statement.size() || !isBlank(statement[n]))
		return 0;
	char buffer[NAME_BUFFER];
	std::string_view lower = lowerCaseName(statement.substr(0, n), buffer);
	for (std::string_view name : INERT_DIRECTIVES) {
		if (lower == name)
			return uint8_t(n);
	}
	return 0;
}

// One statement of a body, where it stands.
static void appendStatement(const Assembly& a, Body& body, std::string_view statement)
{
	body.text.append(statement.data(), statement.size());
	body.text += '\n';
	body.shown.push_back(a.at);
	body.places.push_back(a.place);
	body.inert.push_back(inertNameLength(statement));
	body.joined.push_back(statementGoesOn(a) ? 1 : 0);
	body.unprocessed = body.unprocessed || !preprocessing(a);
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

std::vector<BodyPiece> cutBody(std::string_view text, const std::vector<std::string>& names, bool calls)
{
	std::vector<BodyPiece> pieces;
	size_t start = 0; // where the text of the piece at hand starts
	size_t i = 0;
	while (i < text.size()) {
		size_t slash = text.find('\\', i);
		if (slash == std::string_view::npos || slash + 1 >= text.size())
			break;
		i = slash + 1;
		int put;
		if (text.compare(i, 2, "()") == 0) {
			put = PUT_NOTHING;
			i += 2;
		} else if (text[i] == '@' && calls) {
			put = PUT_CALLS;
			i++;
		} else {
			size_t n = 0;
			while (i + n < text.size() && isSymbolChar(text[i + n]))
				n++;
			auto found = std::find(names.begin(), names.end(), text.substr(i, n));
			if (n == 0 || found == names.end())
				continue; // the backslash stays, and what follows it
			put = int(found - names.begin());
			i += n;
		}
		pieces.push_back(BodyPiece{start, slash - start, put});
		start = i;
	}
	pieces.push_back(BodyPiece{start, text.size() - start, PUT_NOTHING});
	return pieces;
}

bool quietBody(const Body& body, const std::vector<BodyPiece>& pieces, std::vector<size_t>& leading)
{
	leading.clear();
	std::string_view text = body.text;
	size_t line = 0;  // where the statement at hand starts
	size_t piece = 0; // the first piece that ends at or after it
	for (uint8_t name : body.inert) {
		if (name == 0)
			return false;
		size_t end = text.find('\n', line);
		size_t at = line + name;
		while (at < end && isTrimmed(text[at]))
			at++;
		while (piece < pieces.size() && pieces[piece].start + pieces[piece].size < at)
			piece++;
		if (at < end && (text[at] == ':' || text[at] == '='))
			return false;
		// A backslash that ends a piece is where something is put in; any
		// other stands as written.
		if (at < end && text[at] == '\\' && piece < pieces.size() && pieces[piece].start + pieces[piece].size == at &&
		    piece + 1 < pieces.size()) {
			int put = pieces[piece].put;
			if (put == PUT_NOTHING)
				return false;
			if (put >= 0 && std::find(leading.begin(), leading.end(), size_t(put)) == leading.end())
				leading.push_back(size_t(put));
		}
		line = end + 1;
	}
	return true;
}

size_t substitutedSize(const std::vector<BodyPiece>& pieces, const std::string_view* values, uint64_t calls)
{
	char digits[24];
	size_t number = 0; // digits of `calls`, once needed
	size_t size = 0;
	for (const BodyPiece& piece : pieces) {
		size += piece.size;
		if (piece.put >= 0) {
			size += values[piece.put].size();
		} else if (piece.put == PUT_CALLS) {
			if (number == 0)
				number = size_t(std::to_chars(digits, digits + sizeof digits, calls).ptr - digits);
			size += number;
		}
	}
	return size;
}

void substitute(const Assembly& a, std::string_view text, const std::vector<BodyPiece>& pieces,
                const std::string_view* values, uint64_t calls, size_t room, std::string& out)
{
	char digits[24];
	std::string_view number;
	for (const BodyPiece& piece : pieces) {
		if (piece.put == PUT_CALLS) {
			number = std::string_view(digits, size_t(std::to_chars(digits, digits + sizeof digits, calls).ptr - digits));
			break;
		}
	}
	// Values come from text that was itself held to the room, so the size
	// cannot wrap.
	size_t size = substitutedSize(pieces, values, calls);
	checkExpansionRoom(a, size, room);
	out.resize(size);
	char* to = &out[0];
	auto put = [&to](const char* from, size_t n) {
		if (n > 0)
			memcpy(to, from, n);
		to += n;
	};
	for (const BodyPiece& piece : pieces) {
		put(text.data() + piece.start, piece.size);
		if (piece.put >= 0)
			put(values[piece.put].data(), values[piece.put].size());
		else if (piece.put == PUT_CALLS)
			put(number.data(), number.size());
	}
}

// How many texts of ended expansions are kept, and how large each may be:
// as many as are open at once in most projects, none that a rare large
// expansion grew.
static const size_t SPARE_TEXTS_MAX = 16;
static const size_t SPARE_TEXT_SIZE_MAX = size_t(64) << 10;

std::string spareText(Assembly& a)
{
	if (a.spareTexts.empty())
		return std::string();
	std::string text = std::move(a.spareTexts.back());
	a.spareTexts.pop_back();
	text.clear();
	return text;
}

void keepSpareText(Assembly& a, std::string& text)
{
	if (a.spareTexts.size() < SPARE_TEXTS_MAX && text.capacity() <= SPARE_TEXT_SIZE_MAX)
		a.spareTexts.push_back(std::move(text));
}

// Ends the run if another macro call or repeat would nest too deep.
static void checkExpansionDepth(const Assembly& a)
{
	size_t open = 0;
	for (const Frame& f : a.frames)
		open += f.kind != FRAME_FILE ? 1 : 0;
	if (open >= EXPANSIONS_MAX)
		gasFail(a, GAS_MACROS_NESTED);
}

void checkQuietExpansion(const Assembly& a, size_t size)
{
	// The frames counted once for both limits, checked in the order in
	// which an expansion meets them.
	size_t used = 0, open = 0;
	for (const Frame& f : a.frames) {
		if (f.kind != FRAME_FILE) {
			used += f.text.size();
			open++;
		}
	}
	checkExpansionRoom(a, size, used < EXPANSION_TEXT_MAX ? EXPANSION_TEXT_MAX - used : 0);
	if (open >= EXPANSIONS_MAX)
		gasFail(a, GAS_MACROS_NESTED);
}

Frame& openExpansion(Assembly& a)
{
	checkExpansionDepth(a);
	Frame& frame = a.frames.emplace_back();
	frame.from = a.at;
	frame.conditionsAtStart = a.conditions.size();
	return frame;
}

void pushExpansion(Assembly& a, Frame&& frame)
{
	Frame& pushed = openExpansion(a);
	frame.from = pushed.from;
	frame.conditionsAtStart = pushed.conditionsAtStart;
	pushed = std::move(frame);
}
