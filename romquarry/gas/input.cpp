// The frames that statements come from: files, read whole, cut into lines
// and the lines into statements with the comments taken out; and bodies
// being expanded, one statement per line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "common/open_input.h"
#include "common/shown_name.h"
#include "romquarry/gas/assembly.h"
#include "romquarry/scan/include_path.h"

// How many frames may be open at once: deeper nesting is taken for a loop.
static const size_t FRAMES_MAX = 1000;

// Reads what is left of a stream that has no descriptor (one kept in
// memory) into `text`.
static bool readWholeStream(FILE* stream, std::string& text)
{
	char block[65536];
	size_t n;
	while ((n = fread(block, 1, sizeof block, stream)) > 0)
		text.append(block, n);
	return !ferror(stream);
}

// Reads what is left of `stream` into `text`, straight from its descriptor.
static bool readWhole(FILE* stream, std::string& text)
{
	int fd = fileno(stream);
	if (fd < 0)
		return readWholeStream(stream, text);
	struct stat st;
	size_t size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? size_t(st.st_size) : 0;
	text.resize(size + 1); // one more, to see the end without another call
	size_t got = 0;
	for (;;) {
		if (got == text.size())
			text.resize(text.size() * 2 + 4096);
		ssize_t n = read(fd, &text[got], text.size() - got);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			return false;
		if (n == 0)
			break;
		got += size_t(n);
	}
	text.resize(got);
	return true;
}

static uint32_t noteFile(Assembly& a, const std::string& path)
{
	std::unordered_map<std::string, uint32_t>& index = a.result.fileIndex;
	if (index.size() != a.result.files.size()) {
		// Filled in by someone else: indexed afresh.
		index.clear();
		for (size_t i = 0; i < a.result.files.size(); i++)
			index.emplace(a.result.files[i], uint32_t(i));
	}
	auto found = index.find(path);
	if (found != index.end())
		return found->second;
	uint32_t added = uint32_t(a.result.files.size());
	a.result.files.push_back(path);
	index.emplace(path, added);
	return added;
}

bool pushFile(Assembly& a, const std::string& path)
{
	if (a.frames.size() >= FRAMES_MAX)
		gasFail(a, "include nested too deeply");
	bool standardInput = path == "-";
	FILE* stream = standardInput ? stdin : openInput(path.c_str(), "rb");
	if (!stream)
		return false;
	Frame frame{};
	frame.kind = FRAME_FILE;
	bool read = readWhole(stream, frame.text);
	int error = errno;
	if (!standardInput)
		fclose(stream);
	if (!read) {
		errno = error; // the reading's reason, for the message
		return false;
	}
	frame.file = noteFile(a, path);
	frame.shownName = uint32_t(a.names.size());
	a.names.push_back(standardInput ? "{standard input}" : shownName(path));
	frame.conditionsAtStart = a.conditions.size();
	a.frames.push_back(std::move(frame));
	return true;
}

bool findInput(const Assembly& a, const std::string& path, std::string& found, struct stat& st)
{
	for (size_t which = 0; includeCandidate(*a.settings.includeDirs, path, which, found); which++) {
		if (!found.empty() && stat(found.c_str(), &st) == 0)
			return true;
	}
	return false;
}

bool nextStatement(Assembly& a, std::string_view& statement)
{
	Frame& frame = a.frames.back();
	if (frame.kind != FRAME_FILE) {
		if (frame.pos >= frame.text.size())
			return false;
		size_t end = frame.text.find('\n', frame.pos);
		if (end == std::string::npos)
			end = frame.text.size();
		statement = trimBlanks(std::string_view(frame.text).substr(frame.pos, end - frame.pos));
		frame.pos = end + 1;
		a.at = frame.body->shown[frame.index];
		a.place = frame.body->places[frame.index];
		frame.index++;
		return true;
	}
	while (frame.next >= frame.statements.size()) {
		if (frame.pos >= frame.text.size())
			return false;
		const char* text = frame.text.data();
		const char* textEnd = text + frame.text.size();
		const char* start = text + frame.pos;
		bool plain;
		frame.line += 1 + frame.commentLines;
		frame.commentLines = 0;
		const char* end = cutLine(a, frame, start, textEnd, plain);
		frame.pos = size_t(end - text) + (end < textEnd ? 1 : 0);
		if (plain) {
			statement = trimBlanks(std::string_view(start, size_t(end - start)));
			a.at = Location{frame.shownName, frame.line + frame.shownDelta};
			a.place = Place{frame.file, int32_t(frame.line)};
			return true;
		}
	}
	size_t end = frame.statements.find('\n', frame.next);
	statement = trimBlanks(std::string_view(frame.statements).substr(frame.next, end - frame.next));
	frame.next = end + 1;
	a.at = Location{frame.shownName, frame.line + frame.shownDelta};
	a.place = Place{frame.file, int32_t(frame.line)};
	return true;
}

bool endFrame(Assembly& a)
{
	Frame& frame = a.frames.back();
	// A .rept pass repeats the same text from the same state: one that
	// changed nothing leaves nothing for the others to change.
	if (frame.kind == FRAME_REPEAT && frame.param.empty() && frame.effectsAtPass == a.effects)
		frame.passesLeft = 0;
	if (frame.kind == FRAME_REPEAT && frame.passesLeft > 0) {
		frame.passesLeft--;
		fillRepeatPass(a, frame);
		return true;
	}
	a.frames.pop_back();
	return false;
}
