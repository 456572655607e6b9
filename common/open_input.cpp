/*
 * Opens first and inspects the stream afterwards, so the directory check applies to the file that
 * was really opened.
 */
#include "common/open_input.h"

#include <cerrno>
#include <sys/stat.h>

FILE* openInput(const char* path, const char* mode, struct stat* st)
{
	FILE* stream = fopen(path, mode);
	struct stat own;
	if (!st)
		st = &own;
	if (stream && fstat(fileno(stream), st) != 0)
		st->st_mode = 0;
	if (stream && S_ISDIR(st->st_mode)) {
		fclose(stream);
		errno = EISDIR;
		return nullptr;
	}
	return stream;
}
