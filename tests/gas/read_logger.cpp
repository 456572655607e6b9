// A library for LD_PRELOAD that logs which bytes a program reads from one
// file: the differential test runs the assembler under it, so that the
// assembler itself says which bytes of the base ROM an assembly takes.
//
//   READ_LOGGER_FILE=PATH   the file watched (compared by device and inode)
//   READ_LOGGER_LOG=PATH    where each read is appended as "OFFSET SIZE\n"
//
// Reads through fread, fread_unlocked, read and pread are logged with the
// offset they start at and the bytes they returned. Nothing is kept between
// calls: each call looks the watched file up again.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool watched(int fd)
{
	const char* path = getenv("READ_LOGGER_FILE");
	struct stat file, open;
	if (path == nullptr || fd < 0 || stat(path, &file) != 0 || fstat(fd, &open) != 0)
		return false;
	return file.st_dev == open.st_dev && file.st_ino == open.st_ino;
}

void logRead(long long offset, long long size)
{
	const char* path = getenv("READ_LOGGER_LOG");
	if (path == nullptr || size <= 0)
		return;
	char line[64];
	int length = snprintf(line, sizeof line, "%lld %lld\n", offset, size);
	int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
	if (fd < 0)
		return;
	ssize_t written = ::write(fd, line, size_t(length));
	(void)written;
	::close(fd);
}

template <typename F> F next(const char* name)
{
	return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using FreadFn = size_t (*)(void*, size_t, size_t, FILE*);
using ReadFn = ssize_t (*)(int, void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

size_t loggedFread(const char* name, void* buffer, size_t size, size_t count, FILE* stream)
{
	FreadFn real = next<FreadFn>(name);
	bool logged = watched(fileno(stream));
	long long at = logged ? ftello(stream) : 0;
	size_t got = real(buffer, size, count, stream);
	if (logged)
		logRead(at, (long long)(got * size));
	return got;
}

ssize_t loggedPread(const char* name, int fd, void* buffer, size_t size, off_t offset)
{
	PreadFn real = next<PreadFn>(name);
	ssize_t got = real(fd, buffer, size, offset);
	if (got > 0 && watched(fd))
		logRead((long long)offset, (long long)got);
	return got;
}

} // namespace

extern "C" {

size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
	return loggedFread("fread", buffer, size, count, stream);
}

size_t fread_unlocked(void* buffer, size_t size, size_t count, FILE* stream)
{
	return loggedFread("fread_unlocked", buffer, size, count, stream);
}

ssize_t read(int fd, void* buffer, size_t size)
{
	ReadFn real = next<ReadFn>("read");
	bool logged = watched(fd);
	off_t at = logged ? lseek(fd, 0, SEEK_CUR) : 0;
	ssize_t got = real(fd, buffer, size);
	if (logged && got > 0)
		logRead((long long)at, (long long)got);
	return got;
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
	return loggedPread("pread", fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset)
{
	using Pread64Fn = ssize_t (*)(int, void*, size_t, off64_t);
	ssize_t got = next<Pread64Fn>("pread64")(fd, buffer, size, offset);
	if (got > 0 && watched(fd))
		logRead((long long)offset, (long long)got);
	return got;
}

} // extern "C"
