// The facilities beyond POSIX that this build uses, named once. Each is 1
// where the system offers it and the build is not the portable one (which
// keeps to POSIX calls everywhere), else 0. Code tests these names only, and
// only where it defines a function: a loop calls a function chosen once.
#ifndef COMMON_PLATFORM_H
#define COMMON_PLATFORM_H

#if defined(__linux__) && !defined(ROMTOOLS_PORTABLE)
// copy_file_range: one file copied into another inside the kernel.
#define ROMTOOLS_KERNEL_COPY 1
// madvise with MADV_HUGEPAGE (and MADV_POPULATE_WRITE where defined).
#define ROMTOOLS_HUGE_PAGES 1
// fcntl with F_SETPIPE_SZ: a pipe that holds more than the default.
#define ROMTOOLS_PIPE_SIZE 1
#else
#define ROMTOOLS_KERNEL_COPY 0
#define ROMTOOLS_HUGE_PAGES 0
#define ROMTOOLS_PIPE_SIZE 0
#endif

#if defined(__GLIBC__) && !defined(ROMTOOLS_PORTABLE)
// The GNU C library's FILE keeps its read buffer in public fields.
#define ROMTOOLS_GLIBC_STREAM_BUFFER 1
#else
#define ROMTOOLS_GLIBC_STREAM_BUFFER 0
#endif

#endif
