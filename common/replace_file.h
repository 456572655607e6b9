// Writing an output file so that it is either replaced whole or left as it
// was. A regular file (or a path that does not exist yet) is written to a
// hidden temporary file beside it, ".NAME.XXXXXX", which is renamed over it
// only once everything has been written and closed. Anything else that
// already exists (a device, a FIFO) is written directly.
#ifndef COMMON_REPLACE_FILE_H
#define COMMON_REPLACE_FILE_H

#include <cstdio>
#include <string>

struct Replacement {
	FILE* stream;
	std::string tempPath;   // empty when writing straight to the file
	std::string targetPath; // the file the temporary one replaces, links followed
};

enum ReplaceStatus {
	REPLACE_OK,
	REPLACE_OPEN_FAILED,  // the output may not or cannot be written
	REPLACE_WRITE_FAILED, // the output was reachable but setting it up failed
};

// Opens `path` for binary writing. On failure nothing is left behind.
ReplaceStatus openReplacement(Replacement& out, const char* path);

// Flushes and closes the stream and puts the new file in place. Returns false
// when any of that fails; the temporary file is then removed and the old file
// is untouched.
bool commitReplacement(Replacement& out);

// Closes the stream and removes the temporary file; the old file stays.
void abandonReplacement(Replacement& out);

#endif
