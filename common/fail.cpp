/*
 * The variadic functions pass their argument lists to va_list versions, and both fail and
 * finishStandardOutput end the run through endFailure.
 */
#include "common/fail.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void failureLineWith(const char* format, va_list args)
{
	fflush(stdout);
	vfprintf(stderr, format, args);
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
	vfprintf(stderr, format, args);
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
