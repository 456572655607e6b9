/*
 * Checks the opened stream rather than the path, and sets errno after fclose, which could change
 * it.
 */
#include "common/open_input.h"

#include <cerrno>
#include <sys/stat.h>

FILE* openInput(const char* path, const char* mode)
{
	FILE* stream = fopen(path, mode);
	struct stat st;
	if (stream && fstat(fileno(stream), &st) == 0 && S_ISDIR(st.st_mode)) {
		fclose(stream);
		errno = EISDIR;
		return nullptr;
	}
	return stream;
}
