// Ending a run on failure: one message on standard error, exit status 1.
// Standard output is flushed first, so that what a run printed there comes
// before the message wherever both streams end up.
#ifndef COMMON_FAIL_H
#define COMMON_FAIL_H

#include <cstdarg>

#if defined(__GNUC__)
#define ROMTOOLS_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define ROMTOOLS_PRINTF(f, a)
#endif

[[noreturn]] void fail(const char* format, ...) ROMTOOLS_PRINTF(1, 2);
[[noreturn]] void failWith(const char* format, va_list args) ROMTOOLS_PRINTF(1, 0);

// Ends a successful run: status 0 once everything printed on standard
// output has been written, else `message` and status 1.
int finishStandardOutput(const char* message);

#endif
