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
	// The directory that `path` names an entry of, as planned (looked at
	// once): whether it was found, and which it is.
	bool dirFound;
	dev_t dirDev;
	ino_t dirIno;
	FILE* stream;      // while open, else null
	OutputKind kind;   // once open
	int dirFd;         // while a replacement is being written: its directory
	std::string name;  // the output's name in that directory
	std::string tempName;
	mode_t finalMode;       // what the replacement gets once complete
	// While a replacement is being written: the signal mask before it was
	// opened. Only the first replacement opened saved the caller's; a list
	// of outputs is let go as one (see commitOutputs), whatever its order.
	bool holdsMask;
	sigset_t previousMask;
	// During a commit: whether an old file (or link) is replaced, and a
	// hidden link to it kept until every output is in place ("" where none
	// could be made). After a failed one: whether this output stays new,
	// as its old file could not be put back.
	bool replacesOld;
	std::string keptName;
	bool leftNew;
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
// order they were opened, and puts each replacement in place in that order,
// all of them or none. Before the first is put in place, a held signal that
// has arrived gives up all of them and then ends the process, so that a
// signal leaves every old file as it was; and what can be known to stop a
// rename is checked for each (its directory writable, the sticky bit of one
// whose old file is another user's, the old file writable). The old files
// are kept as hidden links until the last is in place: where a rename still
// fails, those put in place already are put back. Returns the index of the
// first output that could not be written or put in place (errno then holds
// the reason), with every old file as it was but those of outputs marked
// `leftNew` (whose old file could not be kept), or `count` when all went
// well.
size_t commitOutputs(OutputFile* const* outputs, size_t count);

// Closes the stream and removes a replacement; the old file stays.
void abandonOutput(OutputFile& out);

// The same for every output of `outputs`, in any order, with the signal
// mask put back as it was before the first of them was opened.
void abandonEveryOutput(OutputFile* const* outputs, size_t count);

#endif
