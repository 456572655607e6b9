// Cutting a file's lines into statements: comments out, strings and
// character constants whole, ";" between statements, and the line markers
// of the C preprocessor.
#include <cassert>
#include <cstring>
#include <sys/stat.h>

#include "common/shown_name.h"

#include "romquarry/gas/assembly.h"
#include "romquarry/scan/number.h"

// The file that a marker of a command's output names, `name` as written
// and `flags` the text behind it: "<stdin>" and "-" are the source, other
// names in angle brackets ("<built-in>") are no files, nor a name that
// does not exist; a system header (flag 3) is none of the patch's either,
// as a compiler's dependency rules leave those out. Spans in what is no
// file are the source's.
static MarkedFile markedFile(Assembly& a, const std::string& name, const char* flags, const char* end)
{
	bool system = false;
	for (const char* p = flags; p < end; p++) {
		if (*p == '3' && (p == flags || isBlank(p[-1])) && (p + 1 == end || isBlank(p[1])))
			system = true;
	}
	std::string key = name + (system ? "\n3" : "");
	auto known = a.markedFiles.find(key);
	if (known != a.markedFiles.end())
		return known->second;
	MarkedFile marked{uint32_t(a.names.size()), NOT_A_FILE};
	if (name == "<stdin>" || name == STANDARD_INPUT) {
		// The source's own name came first (pushFile).
		assert(!a.names.empty());
		marked = MarkedFile{0, a.source};
		a.markedFiles.emplace(key, marked);
		return marked;
	}
	a.names.push_back(shownName(name));
	struct stat st;
	bool bracketed = name.size() >= 2 && name.front() == '<' && name.back() == '>';
	if (!system && !bracketed && stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
		marked.file = noteSource(a.opened, name, FileIdentity{true, uint64_t(st.st_dev), uint64_t(st.st_ino)});
	a.markedFiles.emplace(key, marked);
	return marked;
}

// A "# LINE "FILE"" line, as the C preprocessor writes them: the next line
// is line LINE of FILE in messages. LINE is read as the assembler reads it:
// a 64-bit constant (more digits make it none), taken only where it fits an
// int; a negative one (a constant past 2^63, seen as signed) is rejected
// with a warning, and any other the marker does not stand for one at all.
static void takeLineMarker(Assembly& a, Frame& frame, const char* p, const char* end)
{
	p++;
	while (p < end && isBlank(*p))
		p++;
	uint64_t number;
	bool overflow;
	const char* digits = p;
	p = readDigits(p, end, 10, number, overflow);
	if (p == digits)
		return;
	int64_t value = int64_t(number);
	if (overflow || value > INT32_MAX || value < INT32_MIN)
		return;
	if (value < 0) {
		a.at = Location{frame.shownName, frame.line + frame.shownDelta};
		gasWarn(a, GAS_LINE_NUMBER_NEGATIVE, int(value));
		return;
	}
	while (p < end && isBlank(*p))
		p++;
	if (p < end && *p == '"') {
		const char* close = static_cast<const char*>(memchr(p + 1, '"', size_t(end - p - 1)));
		if (close && frame.followsMarkers) {
			MarkedFile marked = markedFile(a, std::string(p + 1, close), close + 1, end);
			frame.shownName = marked.name;
			frame.placeFile = marked.file == NOT_A_FILE ? a.source : marked.file;
		} else if (close) {
			frame.shownName = uint32_t(a.names.size());
			a.names.push_back(shownName(std::string(p + 1, close)));
		}
	}
	// Shown lines count on past 2^31 as the assembler's unsigned ones do.
	frame.shownDelta = uint32_t(value) - (frame.line + 1);
}

// In a file read without preprocessing, "#APP" turns it on for the lines
// that follow and "#NO_APP" off again.
static void switchPreprocessing(Frame& frame, std::string_view line)
{
	while (!line.empty() && (isBlank(line.back()) || line.back() == '\r'))
		line.remove_suffix(1);
	if (line == "#APP")
		frame.unprocessed = false;
	else if (line == "#NO_APP")
		frame.unprocessed = true;
}

// `p` moved to the first byte of class `stop` (the text ends in a NUL, which is one).
static const char* skipTo(const char* p, uint8_t stop)
{
	while (!(CHAR_CLASSES.classes[uint8_t(*p)] & stop))
		p++;
	return p;
}

// Where the line that starts at `p` ends: its newline, or the end of the text.
static const char* lineEnd(const char* p, const char* textEnd)
{
	const char* newline = static_cast<const char*>(memchr(p, '\n', size_t(textEnd - p)));
	return newline ? newline : textEnd;
}

// Whether the line that starts at `p` ends in the window: at a newline
// before `textEnd`, or at the end of a file read whole.
static bool lineInWindow(const Frame& frame, const char* p, const char* textEnd)
{
	return !readsOn(frame) || memchr(p, '\n', size_t(textEnd - p)) != nullptr;
}

// Whether the text from `p` starts with "#" behind blanks.
static bool startsWithHash(const char* p, const char* textEnd)
{
	while (p < textEnd && isBlank(*p))
		p++;
	return p < textEnd && *p == '#';
}

// Whether the statement that starts at `p`, behind a ";", is a `#` comment:
// the assembler's preprocessing takes a statement there as it takes a line,
// where `#` makes the rest of the line a comment. A "#" right behind the ";"
// with a number after it is a line marker, which the assembler takes and
// then reads on behind it, in ways that depend on what the marker holds: the
// run ends there. Kept out of cutLine's loop, which it would cost registers.
__attribute__((noinline)) static bool startsLineComment(Assembly& a, const Frame& frame, const char* p, const char* textEnd)
{
	const char* q = p;
	while (q < textEnd && isBlank(*q))
		q++;
	if (q >= textEnd || *q != '#')
		return false;
	if (q == p) {
		const char* digit = q + 1;
		while (digit < textEnd && isBlank(*digit))
			digit++;
		if (digit < textEnd && isDecimalDigit(*digit))
			gasFailAt(a, Location{frame.shownName, frame.line + frame.shownDelta}, GAS_MARKER_NOT_FOLLOWED);
	}
	return true;
}

size_t cutLine(Assembly& a, Frame& frame, bool& plain, bool* leftOpen)
{
	std::string& out = frame.statements;
	out.clear();
	if (leftOpen)
		*leftOpen = false;
	frame.lineStops = false;
	frame.next = 0;
	plain = false;
	const char* text = frame.text.data();
	const char* textEnd = text + frame.text.size();
	const char* p = text + frame.pos;
	// After the window has moved on: its bytes from frame.pos.
	auto rebase = [&]() {
		text = frame.text.data();
		textEnd = text + frame.text.size();
		p = text + frame.pos;
	};
	if (!frame.inComment && p < textEnd && *p == '#') {
		const char* end = lineEnd(p, textEnd);
		if (frame.unprocessedFile)
			switchPreprocessing(frame, std::string_view(p, size_t(end - p)));
		takeLineMarker(a, frame, p, end);
		return size_t(end - text);
	}
	plain = !frame.inComment;
	// Behind blanks, "#" makes the line a comment, and never a marker. A
	// line that is one statement as it stands is then one that starts with
	// "#", which is passed over; a line that holds more is told where it is
	// first cut, at a ";" or "/*" (while `out` is empty, the window has not
	// moved and the line starts at frame.pos).
	const char* run = p; // the start of text copied as it stands
	for (;;) {
		if (frame.inComment) {
			const char* end = lineEnd(p, textEnd);
			const char* star = p;
			while (star + 1 < end && !(star[0] == '*' && star[1] == '/'))
				star++;
			if (star + 1 >= end) {
				if (end >= textEnd) {
					// The window ends inside the comment: what it holds is
					// passed over, but for a last '*' that may begin "*/".
					frame.pos = size_t((end > p ? end - 1 : p) - text);
					bool more = readMore(a, frame, frame.pos);
					rebase();
					run = p;
					if (more)
						continue;
					p = run = textEnd;
					break;
				}
				// The comment goes on past the line, and the statement
				// with it.
				p = run = end + 1;
				frame.commentLines++;
				continue;
			}
			frame.inComment = false;
			p = run = star + 2;
			out += ' ';
			if (!lineInWindow(frame, p, textEnd)) {
				// The rest of the line, whole in the window.
				frame.pos = size_t(p - text);
				fillLine(a, frame);
				rebase();
				run = p;
			}
			continue;
		}
		p = skipTo(p, CHAR_LINE_STOP);
		if (p >= textEnd || *p == '\n')
			break;
		char c = *p++;
		frame.lineStops = true;
		if (c == '\0') {
			continue;
		} else if (c == '"') {
			for (;;) {
				p = skipTo(p, CHAR_STRING_STOP);
				if (p >= textEnd || *p == '\n') {
					if (leftOpen)
						*leftOpen = true;
					break;
				}
				if (*p++ == '"')
					break;
				if (p[-1] == '\\' && p < textEnd && *p != '\n')
					p++;
			}
		} else if (c == '\\') {
			if (p < textEnd && *p != '\n')
				p++; // an escaped character: "\@" in a macro body is no comment
		} else if (c == '\'') {
			// A character constant, closed by a quote or not.
			if (p < textEnd && *p == '\\')
				p++;
			if (p < textEnd && *p != '\n')
				p++;
			else if (leftOpen)
				*leftOpen = true; // the assembler takes the newline for its character
			if (p < textEnd && *p == '\'')
				p++;
		} else if (frame.unprocessed && (c == '@' || c == '/')) {
			// Without preprocessing, comments stay in the statement.
			continue;
		} else if (c == '@' || (c == '/' && p < textEnd && *p == '/')) {
			out.append(run, p - 1);
			plain = false;
			p = run = lineEnd(p, textEnd);
			break;
		} else if (c == '/' && p < textEnd && *p == '*') {
			if (out.empty() && !frame.unprocessed && startsWithHash(text + frame.pos, textEnd)) {
				plain = false;
				p = run = lineEnd(p, textEnd);
				break;
			}
			out.append(run, p - 1);
			frame.inComment = true;
			plain = false;
			p++;
		} else if (c == ';') {
			if (out.empty() && !frame.unprocessed && startsWithHash(text + frame.pos, textEnd)) {
				plain = false;
				p = run = lineEnd(p, textEnd);
				break;
			}
			out.append(run, p - 1);
			out += '\n';
			run = p;
			plain = false;
			if (!frame.unprocessed && startsLineComment(a, frame, p, textEnd)) {
				p = run = lineEnd(p, textEnd);
				break;
			}
		}
	}
	if (!plain) {
		out.append(run, p);
		if (!out.empty())
			out += '\n';
	}
	return size_t(p - text);
}

std::string codesOfCharacters(Assembly& a, std::string_view rest)
{
	std::string text;
	bool quoted = false;
	for (size_t i = 0; i < rest.size(); i++) {
		char c = rest[i];
		if (c == '"' && (i == 0 || rest[i - 1] != '\\'))
			quoted = !quoted;
		if (quoted || c != '\'') {
			text += c;
			continue;
		}
		// An escape: \b, \f, \n, \r and \t stand for their control
		// characters, any other character for itself.
		bool escaped = i + 1 < rest.size() && rest[i + 1] == '\\';
		if (escaped)
			i++;
		if (i + 1 < rest.size()) {
			char code = rest[++i];
			static const char ESCAPES[] = "b\bf\fn\nr\rt\t";
			const char* e = escaped ? strchr(ESCAPES, code) : nullptr;
			if (e && code != '\0' && (e - ESCAPES) % 2 == 0)
				code = e[1];
			text += std::to_string(unsigned(uint8_t(code)));
			if (i + 1 < rest.size() && rest[i + 1] == '\'')
				i++;
			// The preprocessing drops the blanks behind it: 'a b is 97b.
			while (i + 1 < rest.size() && isBlank(rest[i + 1]))
				i++;
			continue;
		}
		// The quote (or its backslash) ends the line: the character is
		// the newline.
		text += "10";
		std::string_view next;
		if (!nextStatement(a, next))
			break;
		rest = next;
		i = size_t(0) - 1;
	}
	return text;
}
