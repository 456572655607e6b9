// The frames that statements come from: files, read a window at a time,
// cut into lines and the lines into statements with the comments taken out;
// and bodies being expanded, one statement per line.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "common/open_input.h"
#include "common/shown_name.h"
#include "romquarry/gas/assembly.h"
#include "romquarry/scan/include_path.h"

// How many files may be open in one another at once: deeper nesting is
// taken for a loop.
static const size_t FILES_NESTED_MAX = 10000;
// How many of them keep their descriptors: the outer ones give theirs up,
// and open their file again when reading comes back to them, so that deep
// nesting stays well under a common limit of 1024 descriptors.
static const size_t OPEN_FILES_MAX = 64;

// A file is read a window at a time: the window holds the line being cut
// into statements (with what a /* comment still needs), and the bytes before
// it are dropped when more are read. So a file of any size, or one without
// an end, takes no more memory than its longest line and a block.
static const size_t READ_BLOCK = 1 << 16;
// The longest line a file may have. A longer one that so far holds nothing
// but NULs, which the reading passes over, is kept as one NUL, so that a file
// of zeros is read on as the assembler reads it.
static const size_t LINE_MAX_BYTES = 8 << 20;

static void closeStream(Frame& frame)
{
	if (frame.stream && frame.ownsStream)
		fclose(frame.stream);
	frame.stream = nullptr;
	frame.reader = nullptr;
}

bool readsOn(const Frame& frame)
{
	return frame.stream || frame.reader;
}

// Reads the next block of the file behind the window: the bytes read, 0 at
// its end (the stream is then closed), -1 with errno set where it fails.
static ssize_t readBlock(Frame& frame)
{
	if (!readsOn(frame))
		return 0;
	// Read aside first, so that the end of a file costs the window nothing.
	char block[READ_BLOCK];
	size_t want = sizeof block;
	ssize_t n;
	int fd = frame.stream ? fileno(frame.stream) : -1;
	if (frame.reader) {
		n = frame.reader->read(frame.reader->context, block, want);
	} else if (fd < 0) {
		// A stream that has no descriptor (one kept in memory).
		n = ssize_t(fread(block, 1, want, frame.stream));
		if (n == 0 && ferror(frame.stream))
			n = -1;
	} else {
		do
			n = read(fd, block, want);
		while (n < 0 && errno == EINTR);
	}
	if (n > 0) {
		frame.text.append(block, size_t(n));
		frame.bytesRead += uint64_t(n);
	}
	// A regular file that gives less than was asked for, once all the bytes
	// it had when it was opened are read, is at its end: the read that would
	// return nothing is not made. (A file that says it has none, as those of
	// /proc do, is read to the end.)
	if (n == 0 || (n > 0 && size_t(n) < want && frame.regularSize != 0 && frame.bytesRead >= frame.regularSize))
		closeStream(frame);
	return n;
}

// Fails for a file that cannot be read on.
static void readOrFail(Assembly& a, Frame& frame)
{
	if (readBlock(frame) < 0)
		gasFail(a, GAS_READ_ON, a.names[frame.shownName].c_str(), strerror(errno));
}

bool readMore(Assembly& a, Frame& frame, size_t keepFrom)
{
	frame.text.erase(0, keepFrom);
	frame.pos -= keepFrom < frame.pos ? keepFrom : frame.pos;
	frame.newlineKnown -= keepFrom < frame.newlineKnown ? keepFrom : frame.newlineKnown;
	size_t had = frame.text.size();
	readOrFail(a, frame);
	return frame.text.size() > had;
}

bool fillLine(Assembly& a, Frame& frame)
{
	if (frame.pos < frame.newlineKnown)
		return true;
	size_t searched = frame.pos;
	for (;;) {
		// The window's last newline, looked for from its end back to where
		// none was found: it is mostly a line away, and the lines before it
		// are whole, so that they need no look.
		const char* text = frame.text.data();
		size_t last = frame.text.size();
		while (last > searched && text[last - 1] != '\n')
			last--;
		if (last > searched) {
			frame.newlineKnown = last;
			return true;
		}
		if (!readsOn(frame))
			return frame.pos < frame.text.size();
		searched = frame.text.size() - frame.pos;
		if (searched >= LINE_MAX_BYTES) {
			const char* line = text + frame.pos;
			if (size_t(std::count(line, line + searched, '\0')) != searched) {
				a.at = shownLine(frame, 1 + uint32_t(frame.commentLines));
				gasFail(a, GAS_LINE_TOO_LONG, LINE_MAX_BYTES);
			}
			frame.text.resize(frame.pos + 1);
			searched = 1;
		}
		readMore(a, frame, frame.pos);
	}
}

void closeFrames(Assembly& a)
{
	for (Frame& frame : a.frames)
		closeStream(frame);
}

// Whether a file's first bytes are a #NO_APP line.
static bool startsUnprocessed(std::string_view text)
{
	static const std::string_view NO_APP = "#NO_APP";
	return text.compare(0, NO_APP.size(), NO_APP) == 0 &&
	       (text.size() == NO_APP.size() || isBlank(text[NO_APP.size()]) || text[NO_APP.size()] == '\r' ||
	        text[NO_APP.size()] == '\n');
}

// Has the outermost file that keeps a descriptor it may give up give it up,
// where OPEN_FILES_MAX are kept.
static void parkOutermost(Assembly& a)
{
	size_t open = 0;
	Frame* outermost = nullptr;
	for (Frame& frame : a.frames) {
		if (frame.kind == FRAME_FILE && frame.stream) {
			open++;
			if (!outermost && !frame.reopenPath.empty())
				outermost = &frame;
		}
	}
	if (open < OPEN_FILES_MAX || !outermost)
		return;
	closeStream(*outermost);
	outermost->parked = true;
}

// Opens the file of a frame that gave up its descriptor again, where it
// was left.
static void resumeParked(Assembly& a, Frame& frame)
{
	frame.parked = false;
	FILE* stream = openInput(frame.reopenPath.c_str(), "rb");
	if (!stream || lseek(fileno(stream), off_t(frame.bytesRead), SEEK_SET) < 0) {
		int error = errno;
		if (stream)
			fclose(stream);
		gasFail(a, GAS_READ_ON, a.names[frame.shownName].c_str(), strerror(error));
	}
	frame.stream = stream;
}

bool pushFile(Assembly& a, const std::string& path, FILE* opened, bool standardInput, const SourceReader* reader,
              const struct stat* openedStat)
{
	size_t files = 0;
	for (const Frame& f : a.frames)
		files += f.kind == FRAME_FILE ? 1 : 0;
	if (files >= FILES_NESTED_MAX)
		gasFail(a, GAS_INCLUDE_NESTED);
	parkOutermost(a);
	FILE* stream = reader ? nullptr : opened ? opened : standardInput ? stdin : openInput(path.c_str(), "rb");
	if (!stream && !reader)
		return false;
	Frame frame{};
	frame.kind = FRAME_FILE;
	frame.stream = stream;
	frame.ownsStream = opened || !standardInput;
	frame.reader = reader;
	struct stat st;
	int fd = stream ? fileno(stream) : -1;
	bool known;
	if (openedStat && opened && openedStat->st_mode != 0) {
		st = *openedStat;
		known = fd >= 0;
	} else {
		known = fd >= 0 && fstat(fd, &st) == 0;
	}
	frame.regularSize = known && S_ISREG(st.st_mode) && st.st_size > 0 ? uint64_t(st.st_size) : 0;
	if (known && !standardInput && S_ISREG(st.st_mode))
		frame.reopenPath = path;
	// The first block read here, so that a file that cannot be read is
	// one that cannot be opened.
	if (readBlock(frame) < 0) {
		int error = errno;
		closeStream(frame);
		errno = error; // the reading's reason, for the message
		return false;
	}
	frame.unprocessedFile = startsUnprocessed(frame.text);
	frame.unprocessed = frame.unprocessedFile;
	if (standardInput)
		frame.file = noteStandardInput(a.opened);
	else if (fd >= 0)
		frame.file = noteSource(a.opened, path, FileIdentity{known, known ? uint64_t(st.st_dev) : 0, known ? uint64_t(st.st_ino) : 0});
	else
		frame.file = stream ? noteOpenedSource(a.opened, path, stream) : noteSource(a.opened, path);
	frame.shownName = uint32_t(a.names.size());
	a.names.push_back(standardInput ? "{standard input}" : shownName(path));
	frame.conditionsAtStart = a.conditions.size();
	a.frames.push_back(std::move(frame));
	return true;
}

bool findInput(const Assembly& a, const std::string& path, std::string& found, struct stat& st)
{
	int error;
	FILE* stream = openIncluded(*a.settings.includeDirs, path, INCLUDE_ASSEMBLER, found, error);
	if (!stream)
		return false;
	bool known = fstat(fileno(stream), &st) == 0;
	fclose(stream);
	return known;
}

// Where the line just read stands: in the file, or where the line markers
// of a command's output place it.
static Place placeOf(const Frame& frame)
{
	if (frame.followsMarkers)
		return Place{frame.placeFile, int32_t(frame.line + frame.shownDelta)};
	return Place{frame.file, int32_t(frame.line)};
}

bool nextStatement(Assembly& a, std::string_view& statement)
{
	Frame& frame = a.frames.back();
	if (frame.kind != FRAME_FILE) {
		if (frame.pos >= frame.text.size())
			return false;
		const char* text = frame.text.data();
		const char* newline = static_cast<const char*>(memchr(text + frame.pos, '\n', frame.text.size() - frame.pos));
		size_t end = newline ? size_t(newline - text) : frame.text.size();
		statement = trimBlanks(std::string_view(frame.text).substr(frame.pos, end - frame.pos));
		frame.pos = end + 1;
		a.at = frame.body->shown[frame.index];
		a.place = frame.body->places[frame.index];
		frame.index++;
		return true;
	}
	if (frame.parked)
		resumeParked(a, frame);
	while (frame.next >= frame.statements.size()) {
		if (!fillLine(a, frame))
			return false;
		size_t start = frame.pos;
		bool plain;
		frame.line += 1 + frame.commentLines;
		frame.commentLines = 0;
		size_t end = cutLine(a, frame, plain);
		frame.pos = end + (end < frame.text.size() ? 1 : 0);
		if (plain) {
			statement = trimBlanks(std::string_view(frame.text).substr(start, end - start));
			a.at = shownLine(frame);
			a.place = placeOf(frame);
			return true;
		}
	}
	size_t end = frame.statements.find('\n', frame.next);
	statement = trimBlanks(std::string_view(frame.statements).substr(frame.next, end - frame.next));
	frame.next = end + 1;
	a.at = shownLine(frame);
	a.place = placeOf(frame);
	return true;
}

size_t skipInertStatements(Assembly& a, size_t most)
{
	Frame& frame = a.frames.back();
	if (frame.kind == FRAME_FILE)
		return 0;
	const std::vector<uint8_t>& inert = frame.body->inert;
	size_t index = frame.index;
	if (index >= inert.size() || inert[index] == 0 || most == 0 || !assembling(a))
		return 0;
	const char* text = frame.text.data();
	const char* end = text + frame.text.size();
	const char* line = text + frame.pos;
	size_t last = index + std::min(most, inert.size() - index);
	// Each line of the text is the body's statement of the same index, its
	// parameters put in: the name stands first, as written.
	while (index < last && inert[index] != 0 && line < end) {
		const char* newline = static_cast<const char*>(memchr(line, '\n', size_t(end - line)));
		const char* stop = newline ? newline : end;
		const char* after = line + inert[index];
		// What was put in behind the name must not make it a label's or
		// an assigned symbol's, as reading the statement would.
		const char* colon = after;
		while (colon < stop && isBlank(*colon))
			colon++;
		if (colon < stop && *colon == ':')
			break;
		const char* equals = after;
		while (equals < stop && isTrimmed(*equals))
			equals++;
		if (equals < stop && *equals == '=')
			break;
		line = stop + 1;
		index++;
	}
	size_t skipped = index - frame.index;
	if (skipped > 0) {
		a.passedOver = true;
		frame.pos = size_t(line - text);
		frame.index = index;
		a.at = frame.body->shown[index - 1];
		a.place = frame.body->places[index - 1];
	}
	return skipped;
}

bool statementGoesOn(const Assembly& a)
{
	const Frame& frame = a.frames.back();
	if (frame.kind == FRAME_FILE)
		return frame.next < frame.statements.size();
	return frame.index > 0 && frame.index <= frame.body->joined.size() && frame.body->joined[frame.index - 1] != 0;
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
	closeStream(frame);
	if (frame.kind != FRAME_FILE)
		keepSpareText(a, frame.text);
	a.frames.pop_back();
	return false;
}
