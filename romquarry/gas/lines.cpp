// Cutting a file's lines into statements: comments out, strings and
// character constants whole, ";" between statements, and the line markers
// of the C preprocessor.
#include <cstring>

#include "romquarry/gas/assembly.h"

// A "# LINE "FILE"" line, as the C preprocessor writes them: the next line
// is line LINE of FILE in messages.
static void takeLineMarker(Assembly& a, Frame& frame, const char* p, const char* end)
{
	p++;
	while (p < end && isBlank(*p))
		p++;
	int64_t number = 0;
	const char* digits = p;
	while (p < end && *p >= '0' && *p <= '9' && number < INT32_MAX)
		number = number * 10 + (*p++ - '0');
	if (p == digits)
		return;
	while (p < end && isBlank(*p))
		p++;
	if (p < end && *p == '"') {
		const char* close = static_cast<const char*>(memchr(p + 1, '"', size_t(end - p - 1)));
		if (close) {
			frame.shownName = uint32_t(a.names.size());
			a.names.emplace_back(p + 1, close);
		}
	}
	frame.shownDelta = int32_t(number - (int64_t(frame.line) + 1));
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

const char* cutLine(Assembly& a, Frame& frame, const char* p, const char* textEnd, bool& plain)
{
	std::string& out = frame.statements;
	out.clear();
	frame.next = 0;
	plain = false;
	if (!frame.inComment && p < textEnd && *p == '#') {
		const char* end = lineEnd(p, textEnd);
		takeLineMarker(a, frame, p, end);
		return end;
	}
	plain = !frame.inComment;
	const char* run = p; // the start of text copied as it stands
	for (;;) {
		if (frame.inComment) {
			const char* end = lineEnd(p, textEnd);
			const char* star = p;
			while (star + 1 < end && !(star[0] == '*' && star[1] == '/'))
				star++;
			if (star + 1 >= end) {
				p = run = end;
				if (end >= textEnd)
					break;
				// The comment goes on past the line, and the statement
				// with it.
				p = run = end + 1;
				frame.commentLines++;
				continue;
			}
			frame.inComment = false;
			p = run = star + 2;
			out += ' ';
			continue;
		}
		p = skipTo(p, CHAR_LINE_STOP);
		if (p >= textEnd || *p == '\n')
			break;
		char c = *p++;
		if (c == '\0') {
			continue;
		} else if (c == '"') {
			for (;;) {
				p = skipTo(p, CHAR_STRING_STOP);
				if (p >= textEnd || *p == '\n')
					break;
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
			if (p < textEnd && *p == '\'')
				p++;
		} else if (c == '@' || (c == '/' && p < textEnd && *p == '/')) {
			out.append(run, p - 1);
			plain = false;
			p = run = lineEnd(p, textEnd);
			break;
		} else if (c == '/' && p < textEnd && *p == '*') {
			out.append(run, p - 1);
			frame.inComment = true;
			plain = false;
			p++;
		} else if (c == ';') {
			out.append(run, p - 1);
			out += '\n';
			run = p;
			plain = false;
		}
	}
	if (!plain) {
		out.append(run, p);
		if (!out.empty())
			out += '\n';
	}
	return p;
}
