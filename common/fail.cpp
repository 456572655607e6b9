#include "common/fail.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/shown_name.h"

// A message this long or shorter is formatted without taking memory, which
// may be what ran out.
static const size_t SHORT_MESSAGE = 1024;

// Writes the formatted message with its control bytes shown (see
// common/shown_name.h): names in it come from files and the command line.
// A first line may hold the lines that lead to it; a context line is one.
static void printShown(bool keepNewlines, const char* format, va_list args)
{
	char shortText[SHORT_MESSAGE];
	va_list copy;
	va_copy(copy, args);
	int length = vsnprintf(shortText, sizeof shortText, format, copy);
	va_end(copy);
	if (length < 0)
		return;
	if (size_t(length) < sizeof shortText) {
		writeShown(stderr, shortText, size_t(length), keepNewlines);
		return;
	}
	char* text = static_cast<char*>(malloc(size_t(length) + 1));
	if (!text) {
		writeShown(stderr, shortText, sizeof shortText - 1, keepNewlines);
		return;
	}
	vsnprintf(text, size_t(length) + 1, format, args);
	writeShown(stderr, text, size_t(length), keepNewlines);
	free(text);
}

void failureLineWith(const char* format, va_list args)
{
	fflush(stdout);
	printShown(true, format, args);
}

void failureLine(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	failureLineWith(format, args);
	va_end(args);
}

void contextLine(const char* format, ...)
{
	fputs("  ", stderr);
	va_list args;
	va_start(args, format);
	printShown(false, format, args);
	va_end(args);
	fputc('\n', stderr);
}

void contextReason(int error)
{
	if (error != 0)
		contextLine("%s", strerror(error));
}

void contextOutOfMemory()
{
	contextLine("out of memory: free some, or raise this process's limit (ulimit -v)");
}

void endFailure()
{
	exit(1);
}

void failWith(const char* format, va_list args)
{
	failureLineWith(format, args);
	endFailure();
}

void fail(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	// No va_end follows, because failWith does not return.
	failWith(format, args);
}

int finishStandardOutput(const char* message)
{
	// ferror also catches a write that failed earlier, which flushing an empty buffer would not
	// report.
	if (fflush(stdout) != 0 || ferror(stdout)) {
		// Saved first, since failureLine flushes and prints, which may change errno.
		int error = errno;
		failureLine("%s", message);
		contextReason(error);
		endFailure();
	}
	return 0;
}
