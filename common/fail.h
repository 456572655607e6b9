// Ending a run on failure: a message on standard error, exit status 1.
// Standard output is flushed first, so that what a run printed there comes
// before the message wherever both streams end up.
//
// A message is one line that says what failed, then as many context lines
// as the case needs (where, why, what to do), each indented by two blanks:
//
//     failureLine("unable to open file \"%s\" for reading\n", path);
//     contextReason(errno);
//     contextLine("named in %s:%d", script, line);
//     endFailure();
#ifndef COMMON_FAIL_H
#define COMMON_FAIL_H

#include <cstdarg>

#if defined(__GNUC__)
#define ROMTOOLS_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define ROMTOOLS_PRINTF(f, a)
#endif

// The first line, as given (it ends in a newline of its own).
void failureLine(const char* format, ...) ROMTOOLS_PRINTF(1, 2);
void failureLineWith(const char* format, va_list args) ROMTOOLS_PRINTF(1, 0);
// One context line: two blanks, the text and a newline.
void contextLine(const char* format, ...) ROMTOOLS_PRINTF(1, 2);
// The system's reason for a failed call, as strerror words it; nothing
// for 0, where no call gave one.
void contextReason(int error);
// For a failed allocation.
void contextOutOfMemory();
// Ends the run with status 1.
[[noreturn]] void endFailure();

// A message without context lines.
[[noreturn]] void fail(const char* format, ...) ROMTOOLS_PRINTF(1, 2);
[[noreturn]] void failWith(const char* format, va_list args) ROMTOOLS_PRINTF(1, 0);

// Ends a successful run: status 0 once everything printed on standard
// output has been written, else `message` and status 1.
int finishStandardOutput(const char* message);

#endif
