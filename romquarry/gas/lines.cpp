// Cutting a file's lines into statements: comments out, strings and
// character constants whole, ";" between statements, and the line markers
// of the C preprocessor.
#include <cassert>
#include <cstring>
#include <sys/stat.h>

#include "common/shown_name.h"

#include "romquarry/gas/assembly.h"
#include "romquarry/scan/number.h"

// The file that a marker of a command's output names, `name` as written,
// `system` where its flags hold 3: "<stdin>" and "-" are the source, other
// names in angle brackets ("<built-in>") are no files, nor a name that
// does not exist; a system header (flag 3) is none of the patch's either,
// as a compiler's dependency rules leave those out. Spans in what is no
// file are the source's.
static MarkedFile markedFile(Assembly& a, const std::string& name, bool system)
{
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

// What a line that starts with "#" begins, where it is preprocessed.
enum MarkerKind {
	MARKER_NONE,   // a comment, or a marker that takes the whole line and stands for nothing
	MARKER_VOID,   // a marker that stands for nothing: its statement is passed over, the line's others read
	MARKER_NAMING, // "# LINE "FILE"": its flags still to be read
};

// A line marker, "# LINE "FILE" FLAGS", as the assembler's preprocessing
// and its reading of the marker take it: "#", blanks, the digits of LINE;
// without them the line is a comment, and without a quoted FILE behind
// them the rest of the line goes and the marker stands for nothing. From
// FILE's closing quote on the line is cut into statements as any other,
// the marker's FLAGS being the rest of its statement. LINE is read as the
// assembler reads it: a 64-bit constant (more digits make it none), taken
// only where it fits an int, "0" alone where it starts with one; a
// negative one (a constant past 2^63, seen as signed) is rejected with a
// warning, and any other the marker does not stand for one at all. The
// assembler drops the character behind the "#" that begins a file where it
// is a digit: "#12" there is "#2". `p` is at the "#"; `cut` gets where the
// cut goes on for MARKER_VOID and MARKER_NAMING.
static MarkerKind takeLineMarker(Assembly& a, Frame& frame, const char* p, const char* end, uint32_t& value,
                                 std::string& name, const char*& cut)
{
	p++;
	if (frame.line == 1 && frame.kind == FRAME_FILE && p < end && isDecimalDigit(*p))
		p++;
	while (p < end && isBlank(*p))
		p++;
	if (p == end || !isDecimalDigit(*p))
		return MARKER_NONE;
	uint64_t number;
	bool overflow;
	const char* digits = p;
	p = readDigits(p, end, 10, number, overflow);
	const char* afterDigits = p;
	while (p < end && isBlank(*p))
		p++;
	bool quoted = p < end && *p == '"';
	std::string_view file(p, size_t(end - p));
	// A file name left open is taken for no name.
	bool named = quoted && readString(file, name);
	int64_t line = int64_t(number);
	bool fits = !overflow && line <= INT32_MAX && line >= INT32_MIN && (*digits != '0' || afterDigits == digits + 1);
	if (fits && line < 0) {
		a.at = shownLine(frame);
		gasWarn(a, GAS_LINE_NUMBER_NEGATIVE, int(line));
	}
	if (!named)
		return MARKER_NONE;
	cut = file.data(); // behind the closing quote and the blanks behind it
	if (!fits || line < 0)
		return MARKER_VOID;
	value = uint32_t(line);
	return MARKER_NAMING;
}

// The statement of a line marker behind its file name: its flags, each a
// decimal number behind blanks ("0" a number of its own), 1 for entering a
// file and 2 for leaving one (not both), 3 for a system header, 4 taken and
// ignored, others warned about. True where the marker stands: nothing but
// flags up to the end of the statement. A flag that goes on as an
// expression ("1+2") ends the run, and so does anything else behind a 1 or
// 2, which the assembler refuses.
static bool markerFlags(Assembly& a, const Frame& frame, std::string_view flags, bool& system)
{
	system = false;
	unsigned seen = 0;
	size_t i = 0;
	auto junk = [&](size_t at) {
		if (seen != 0) {
			a.at = shownLine(frame);
			gasFail(a, GAS_JUNK_AT_END, flags[at]);
		}
		return false;
	};
	for (;;) {
		while (i < flags.size() && isTrimmed(flags[i]))
			i++;
		if (i == flags.size())
			return true;
		if (!isDecimalDigit(flags[i]))
			return junk(i);
		uint64_t number = 0;
		bool overflow = false;
		size_t start = i;
		if (flags[i] == '0') {
			i++;
		} else {
			const char* after = readDigits(flags.data() + i, flags.data() + flags.size(), 10, number, overflow);
			i = size_t(after - flags.data());
			size_t next = i;
			while (next < flags.size() && isTrimmed(flags[next]))
				next++;
			if (next < flags.size() && !isDecimalDigit(flags[next]) && !isSymbolChar(flags[next]) &&
			    flags[next] != '"') {
				a.at = shownLine(frame);
				gasFail(a, GAS_MARKER_FLAG_NOT_FOLLOWED, int(flags.size() - start), flags.data() + start);
			}
			// One that does not fit an int is passed over, read.
			if (overflow || number > uint64_t(INT32_MAX)) {
				i = next;
				if (i == flags.size())
					return true;
				return junk(i);
			}
		}
		int flag = int(number);
		a.at = shownLine(frame);
		if (flag == 1 || flag == 2) {
			if (seen != 0 && seen != (1u << flag))
				gasWarn(a, GAS_MARKER_FLAG_INCOMPATIBLE, flag);
			else
				seen |= 1u << flag;
		} else if (flag == 3) {
			system = true;
		} else if (flag != 4) {
			gasWarn(a, GAS_MARKER_FLAG_UNSUPPORTED, flag);
		}
	}
}

// Where a line marker stands: the next line is line `value` of the file
// `name` in messages (and, where the frame follows markers, in spans).
static void applyLineMarker(Assembly& a, Frame& frame, uint32_t value, const std::string& name, bool system)
{
	if (frame.followsMarkers) {
		MarkedFile marked = markedFile(a, name, system);
		frame.shownName = marked.name;
		frame.placeFile = marked.file == NOT_A_FILE ? a.source : marked.file;
	} else {
		frame.shownName = uint32_t(a.names.size());
		a.names.push_back(shownName(name));
	}
	// Shown lines count on past 2^31 as the assembler's unsigned ones do.
	frame.shownDelta = value - (frame.line + 1);
}

// In a file read without preprocessing, a "#APP" line turns it on for the
// lines that follow and a "#NO_APP" line off again: those lines exactly,
// as the assembler looks for them. True where the line is one.
static bool switchPreprocessing(Frame& frame, std::string_view line)
{
	if (frame.unprocessed && line == "#APP")
		frame.unprocessed = false;
	else if (!frame.unprocessed && line == "#NO_APP")
		frame.unprocessed = true;
	else
		return false;
	return true;
}

// The same for the lines that end in one: in a part without preprocessing,
// a last statement "#APP" (behind labels, as the assembler takes a "#"
// that begins a statement there), and in a part with it, "#NO_APP" right
// before the newline, where the assembler ends the part whatever stands in
// front. `line` is the line's text up to its end, whole in the window
// from `windowStart` on; `last`, its last statement.
GAS_NOINLINE static void switchAtLineEnd(Assembly& a, Frame& frame, const char* windowStart,
                                                      const char* lineEnd, std::string_view last)
{
	static const std::string_view APP = "#APP", NO_APP = "#NO_APP";
	if (!frame.unprocessed) {
		if (size_t(lineEnd - windowStart) >= NO_APP.size() &&
		    std::string_view(lineEnd - NO_APP.size(), NO_APP.size()) == NO_APP)
			frame.unprocessed = true;
		return;
	}
	if (size_t(lineEnd - windowStart) < APP.size() || std::string_view(lineEnd - APP.size(), APP.size()) != APP)
		return;
	std::string_view rest;
	if (statementName(a, trimBlanks(last), false, rest).empty() && rest == APP)
		frame.unprocessed = false;
}

// `p` moved to the first byte of class `stop` (the text ends in a NUL, which is one).
// Not inlined: alone, the loop keeps to four instructions a byte.
GAS_NOINLINE static const char* skipTo(const char* p, uint8_t stop)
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
GAS_NOINLINE static bool startsLineComment(Assembly& a, const Frame& frame, const char* p, const char* textEnd)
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
			gasFailAt(a, shownLine(frame), GAS_MARKER_NOT_FOLLOWED);
	}
	return true;
}

// A string left open at the end of a file's line, `p` at its newline,
// goes on on the next line, as the assembler's preprocessing keeps it: the
// text up to here is put in `out` with the newline as an escape ("\\n",
// or "\\\\n" where a backslash stood before it, which the assembler keeps
// as a backslash and an "n"; the assembler warns of a bare newline), and
// the next line is made whole in the window, `run` and `p` at its start.
// The line counts as one more of the statement's (as a comment's newlines
// do).
GAS_NOINLINE static void continueString(Assembly& a, Frame& frame, std::string& out, const char*& run,
                                                     const char*& p, bool escaped)
{
	if (!escaped) {
		a.at = shownLine(frame, uint32_t(frame.commentLines));
		gasWarn(a, GAS_UNTERMINATED_STRING);
	}
	out.append(run, size_t(p - run) - (escaped ? 1 : 0));
	out += escaped ? "\\\\n" : "\\n";
	frame.commentLines++;
	const char* text = frame.text.data();
	frame.pos = size_t(p + 1 - text);
	if (!lineInWindow(frame, p + 1, text + frame.text.size()))
		fillLine(a, frame);
	p = run = frame.text.data() + frame.pos;
}

// A line that starts with "#" where it is preprocessed, or in a file that
// may switch its preprocessing: where the whole line is taken here (a
// switch, a comment, a marker that takes its line), null; else where the
// cut goes on, with `marker` and `markerLine` set for a marker whose
// statement comes first (its file name kept in a.markerName). Out of
// cutLine's way: few lines start with "#".
GAS_NOINLINE static const char* startHashLine(Assembly& a, Frame& frame, const char* p,
                                                           const char* textEnd, MarkerKind& marker,
                                                           uint32_t& markerLine)
{
	const char* end = lineEnd(p, textEnd);
	if (frame.unprocessedFile && switchPreprocessing(frame, std::string_view(p, size_t(end - p))))
		return nullptr;
	// Without preprocessing, the "#" begins a statement that is passed
	// over, up to a ";".
	if (frame.unprocessed)
		return p;
	const char* cut = nullptr;
	marker = takeLineMarker(a, frame, p, end, markerLine, a.markerName, cut);
	return marker == MARKER_NONE ? nullptr : cut;
}

// The marker's own statement, first in frame.statements: taken here, the
// others read on.
GAS_NOINLINE static void takeMarkerStatement(Assembly& a, Frame& frame, MarkerKind marker,
                                                          uint32_t markerLine)
{
	std::string& out = frame.statements;
	size_t newline = out.find('\n');
	size_t own = newline == std::string::npos ? out.size() : newline;
	std::string_view flags = trimBlanks(std::string_view(out.data(), own));
	bool system;
	if (marker == MARKER_NAMING && markerFlags(a, frame, flags, system))
		applyLineMarker(a, frame, markerLine, a.markerName, system);
	out.erase(0, newline == std::string::npos ? out.size() : newline + 1);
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
	// A line marker at the line's start: what follows its file name is cut
	// as the rest of the line, its flags first.
	MarkerKind marker = MARKER_NONE;
	uint32_t markerLine = 0;
	if (!frame.inComment && p < textEnd && *p == '#') {
		const char* cut = startHashLine(a, frame, p, textEnd, marker, markerLine);
		if (!cut)
			return size_t(lineEnd(p, textEnd) - text);
		p = cut;
	}
	plain = !frame.inComment && marker == MARKER_NONE;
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
			bool escape = false; // a backslash stands last, escaping nothing yet
			for (;;) {
				p = skipTo(p, CHAR_STRING_STOP);
				if (p < textEnd && *p == '\n' && !leftOpen && !frame.unprocessed) {
					// The preprocessing keeps the string open on the next
					// line: its newline is put in (a backslash before it
					// stands for itself and an "n"), and what follows the
					// closing quote there is read as this line's.
					continueString(a, frame, out, run, p, escape);
					plain = false;
					text = frame.text.data();
					textEnd = text + frame.text.size();
					escape = false;
					continue;
				}
				if (p >= textEnd || *p == '\n') {
					if (leftOpen)
						*leftOpen = true;
					break;
				}
				escape = false;
				if (*p++ == '"')
					break;
				if (p[-1] == '\\') {
					if (p < textEnd && *p != '\n')
						p++;
					else
						escape = true;
				}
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
			if (out.empty() && !frame.unprocessed && marker == MARKER_NONE && startsWithHash(text + frame.pos, textEnd)) {
				plain = false;
				p = run = lineEnd(p, textEnd);
				break;
			}
			out.append(run, p - 1);
			frame.inComment = true;
			plain = false;
			p++;
		} else if (c == ';') {
			if (out.empty() && !frame.unprocessed && marker == MARKER_NONE && startsWithHash(text + frame.pos, textEnd)) {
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
	if (frame.unprocessedFile && marker == MARKER_NONE) {
		std::string_view last;
		if (plain) {
			last = std::string_view(text + frame.pos, size_t(p - text) - frame.pos);
		} else if (!out.empty()) {
			size_t from = out.rfind('\n', out.size() - 1 - 1);
			from = from == std::string::npos ? 0 : from + 1;
			last = std::string_view(out).substr(from, out.size() - 1 - from);
		}
		switchAtLineEnd(a, frame, text, p, last);
	}
	if (marker != MARKER_NONE)
		takeMarkerStatement(a, frame, marker, markerLine);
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
