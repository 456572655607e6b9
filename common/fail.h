// Ending a run on failure: one message on standard error, exit status 1.
#ifndef COMMON_FAIL_H
#define COMMON_FAIL_H

#if defined(__GNUC__)
#define ROMTOOLS_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define ROMTOOLS_PRINTF(f, a)
#endif

[[noreturn]] void fail(const char* format, ...) ROMTOOLS_PRINTF(1, 2);

#endif
