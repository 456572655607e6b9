// Writing an output file so that a reader only ever sees the old file or the
// complete new one, and so that a link at the output is replaced rather than
// written through.
//
// - A regular file, a symbolic link, or a path that does not exist yet is
//   replaced: the bytes go to a new hidden file beside it, ".NAME.XXXXXX",
//   which is renamed over the path only once all of them have been written.
//   A link is replaced by the new file; whatever it named stays as it was.
// - A FIFO, a socket or a device, named directly, is written as it is.
// - The process's own descriptors, named /dev/stdout, /dev/stderr,
//   /dev/stdin, /dev/fd/N or /proc/self/fd/N, are written through.
#ifndef COMMON_OUTPUT_FILE_H
#define COMMON_OUTPUT_FILE_H

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>

enum OutputKind {
	OUTPUT_REPLACED,
	OUTPUT_DIRECT,
	OUTPUT_DESCRIPTOR,
};

static const size_t OUTPUT_BUFFER_SIZE = 1 << 16;

struct OutputFile {
	FILE* stream;
	OutputKind kind;
	std::string path;     // as given
	std::string tempPath; // while a replacement is being written
	sigset_t previousMask; // while a replacement is being written
	char buffer[OUTPUT_BUFFER_SIZE]; // the stream's, while it is open
};

enum OutputStatus {
	OUTPUT_OK,
	OUTPUT_OPEN_FAILED,  // the output may not or cannot be written
	OUTPUT_WRITE_FAILED, // the output could be written, but setting it up failed
};

// The descriptor that `path` names as one of the process's own, or -1.
int descriptorNamed(const char* path);

// Opens `path` for binary writing. On failure nothing is left behind.
// While a replacement is open, the signals that end a run from outside are
// held back (see common/signals.h); commitOutput or abandonOutput lets them
// through again. With several outputs open, commit them in reverse order.
OutputStatus openOutput(OutputFile& out, const char* path);

// Flushes and closes the stream and puts a replacement in place. Returns
// false when any of that fails; a replacement is then removed, and the old
// file is untouched. A held signal that arrived meanwhile gives up the
// replacement and then ends the process.
bool commitOutput(OutputFile& out);

// Closes the stream and removes a replacement; the old file stays.
void abandonOutput(OutputFile& out);

#endif
