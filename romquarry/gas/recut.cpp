// What a value put into a macro's or repeat's body can change in how the
// expansion is cut into statements, and the expansion cut again where it
// does, as the assembler reads an expansion: as lines of input.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "romquarry/gas/assembly.h"

// Whether `value`, put in where `statementStart` says whether a statement
// may start there, holds what can change how the text around it is cut:
// a ";"; a comment ("@", "//", "/*", or "/" or "*" that the text beside it
// can make one); a quote, which can open or close a string; a backslash,
// which can keep a string open; a "#" that begins a statement, making the
// rest of its line a comment. Values hold no newline: a line never does.
static bool changesCut(std::string_view value, bool statementStart)
{
	const char* begin = value.data();
	const char* end = begin + value.size();
	if (begin == end)
		return false;
	if (*begin == '*' || (statementStart && memchr(begin, '#', value.size())))
		return true;
	// The bytes that need a look when a line is cut are these, and a NUL,
	// which the cut passes over.
	for (const char* p = begin; p < end; p++) {
		if (!(CHAR_CLASSES.classes[uint8_t(*p)] & CHAR_LINE_STOP) || *p == '\0')
			continue;
		if (*p != '/' || p == begin || p + 1 == end || p[1] == '/' || p[1] == '*')
			return true;
	}
	return false;
}

bool holdsLineStop(std::string_view text)
{
	for (char c : text) {
		if (inCharClass(c, CHAR_LINE_STOP))
			return true;
	}
	return false;
}

void notePutsAtRisk(Body& body)
{
	body.putsAtRisk = false;
	for (const BodyPiece& piece : body.pieces) {
		if (piece.put < 0)
			continue;
		char before = piece.size == 0 ? '\0' : body.text[piece.start + piece.size - 1];
		body.putsAtRisk = body.putsAtRisk || before == '\0' || before == '\n' || before == '/';
	}
}

void notePlainText(Body& body)
{
	const std::string& text = body.text;
	body.plainText.assign(body.shown.size(), 1);
	size_t line = 0;
	for (const BodyPiece& piece : body.pieces) {
		// The text of a piece stands as written; what is put in behind it
		// holds no newline.
		for (size_t i = piece.start; i < piece.start + piece.size; i++) {
			if (text[i] == '\n')
				line++;
			else if (inCharClass(text[i], CHAR_LINE_STOP) && line < body.plainText.size())
				body.plainText[line] = 0;
		}
	}
}

bool valuesChangeCut(std::string_view text, const std::vector<BodyPiece>& pieces, const std::string_view* values)
{
	for (const BodyPiece& piece : pieces) {
		if (piece.put < 0)
			continue;
		// Statements in the text are trimmed: one starts here only behind
		// a newline, or behind other values.
		bool statementStart = piece.size == 0 || text[piece.start + piece.size - 1] == '\n';
		if (changesCut(values[piece.put], statementStart))
			return true;
	}
	return false;
}

std::shared_ptr<const Body> cutExpansion(Assembly& a, const std::shared_ptr<const Body>& written, std::string& text)
{
	const Body& body = *written;
	Location at = a.at;
	Place place = a.place;
	// The statements joined into the lines they were written on, each line
	// starting with the statement that `firsts` names: a frame of a file
	// without a stream, whose lines are cut as a file's are.
	Frame lines{};
	lines.kind = FRAME_FILE;
	lines.text = std::move(text);
	std::vector<size_t> firsts = {0};
	size_t statement = 0;
	for (size_t i = 0; i < lines.text.size(); i++) {
		if (lines.text[i] != '\n')
			continue;
		if (statement < body.joined.size() && body.joined[statement] != 0)
			lines.text[i] = ';';
		else
			firsts.push_back(statement + 1);
		statement++;
	}
	// One line a statement, as substitute made it (values hold no newline).
	assert(statement == body.shown.size());
	auto cut = std::make_shared<Body>();
	cut->written = body.written ? body.written : written;
	text.clear();
	while (fillLine(a, lines)) {
		// The line about to be cut, and the statement it starts with: its
		// place stands for all the statements cut from it, as a file's
		// line does for its own.
		size_t first = firsts[std::min(size_t(lines.line + uint32_t(lines.commentLines)), firsts.size() - 1)];
		lines.line += 1 + uint32_t(lines.commentLines);
		lines.commentLines = 0;
		if (first >= body.shown.size())
			break; // behind the last statement's newline
		a.at = body.shown[first];
		a.place = body.places[first];
		lines.shownName = a.at.name;
		lines.shownDelta = a.at.line - lines.line;
		size_t start = lines.pos;
		const char* p = lines.text.data() + start;
		if (!lines.inComment && *p == '#') {
			p++;
			while (isBlank(*p))
				p++;
			if (isDecimalDigit(*p))
				gasFail(a, GAS_MARKER_NOT_FOLLOWED);
		}
		bool plain, open;
		size_t end = cutLine(a, lines, plain, &open);
		if (open)
			gasFail(a, GAS_EXPANSION_LEFT_OPEN);
		std::string_view taken = plain ? std::string_view(lines.text).substr(start, end - start) : lines.statements;
		lines.pos = end + (end < lines.text.size() ? 1 : 0);
		size_t before = cut->shown.size();
		while (!taken.empty()) {
			size_t newline = taken.find('\n');
			std::string_view one = trimBlanks(taken.substr(0, newline));
			taken = newline == std::string_view::npos ? std::string_view() : taken.substr(newline + 1);
			text.append(one.data(), one.size());
			text += '\n';
			cut->shown.push_back(a.at);
			cut->places.push_back(a.place);
			cut->inert.push_back(inertNameLength(one));
			cut->joined.push_back(1);
		}
		if (cut->shown.size() > before)
			cut->joined.back() = 0;
	}
	a.at = at;
	a.place = place;
	return cut;
}
