// Writing an output file so that a reader only ever sees the old file or the
// complete new one, and so that a link at the output is replaced rather than
// written through.
//
// - A regular file, a symbolic link, or a path that does not exist yet is
//   replaced: the bytes go to a new hidden file beside it, ".NAME.XXXXXX",
//   created with no permission for anyone but its owner, which gets its
//   final mode (the old file's, or that of a new file) once it is complete
//   and is then renamed over the path. A link is replaced by the new file;
//   whatever it named stays as it was. The directory is opened once, and the
//   temporary file is created, renamed and removed through it, so that a
//   directory renamed or swapped meanwhile changes nothing.
// - A FIFO, a socket or a device, named directly, is written as it is.
// - The process's own descriptors (see common/output_name.h) are written
//   through; one that is not open for writing is refused.
// - Any other entry of /dev, and anything under /proc, is written directly
//   when it is a device, FIFO or socket, and refused otherwise.
#ifndef COMMON_OUTPUT_FILE_H
#define COMMON_OUTPUT_FILE_H

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

enum OutputKind {
	OUTPUT_REPLACED,
	OUTPUT_DIRECT,
	OUTPUT_DESCRIPTOR,
};

static const size_t OUTPUT_BUFFER_SIZE = 1 << 16;

struct OutputFile {
	const char* path;  // as given
	int descriptor;    // the process's own descriptor that `path` names, or -1
	bool systemEntry;  // in /dev or under /proc: never replaced
	FILE* stream;      // while open, else null
	OutputKind kind;   // once open
	int dirFd;         // while a replacement is being written: its directory
	std::string name;  // the output's name in that directory
	std::string tempName;
	mode_t finalMode;       // what the replacement gets once complete
	sigset_t previousMask;  // while a replacement is being written
	char buffer[OUTPUT_BUFFER_SIZE]; // the stream's, while it is open
};

// Finds what `path` names, without opening anything; to be called for every
// output before the run opens any file. False when it names one of the
// process's descriptors that is not open for writing.
bool planOutput(OutputFile& out, const char* path);

// Whether the planned output is the process's standard output.
bool plannedOnStandardOutput(const OutputFile& out);

// Opens the planned output for binary writing: its stream, and in `kind`
// what was found there. False, with nothing left behind, when the output
// may not or cannot be written. While a replacement is open, the signals that end a run are held
// back (see common/signals.h); committing or abandoning it lets them through
// again.
bool openOutput(OutputFile& out);

// Flushes and closes every output of `outputs`, given in the reverse of the
// order they were opened, and puts each replacement in place in that order.
// Before the first is put in place, a held signal that has arrived gives up
// all of them and then ends the process, so that a signal leaves every old
// file as it was. Returns the index of the first output that could not be
// written or put in place (errno then holds the reason), the outputs before
// it in place and the rest given up with their old files untouched, or
// `count` when all went well.
size_t commitOutputs(OutputFile* const* outputs, size_t count);

// Closes the stream and removes a replacement; the old file stays.
void abandonOutput(OutputFile& out);

#endif
