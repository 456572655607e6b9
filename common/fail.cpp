#include "common/fail.h"

#include <cstdio>
#include <cstdlib>

void failWith(const char* format, va_list args)
{
	fflush(stdout);
	vfprintf(stderr, format, args);
	exit(1);
}

void fail(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	failWith(format, args);
}

int finishStandardOutput(const char* message)
{
	if (fflush(stdout) != 0 || ferror(stdout))
		fail("%s", message);
	return 0;
}
