// The commands that a run's sources are read through (--preprocess): each
// source's command runs by /bin/sh -c, several at once, and their standard
// outputs are read one after another in the order of the sources, each as
// it comes. While they run, the signals that would end the run are held:
// one that arrives ends the commands, waits for them and then ends the run.
#ifndef ROMQUARRY_PREPROCESS_COMMANDS_H
#define ROMQUARRY_PREPROCESS_COMMANDS_H

#include <signal.h>
#include <string>
#include <sys/types.h>
#include <vector>

// One source's command.
struct Command {
	std::string source; // as given ("-" is standard input)
	pid_t pid = 0;      // while it runs, and until it has been waited for
	bool started = false;
	bool exited = false;
	int status = 0;     // as waitpid gives it, once exited
	int startError = 0; // errno where it could not be started
	bool sourceUnopened = false; // the source it reads on standard input does not open
	int out = -1;       // the read end of its standard output, -1 once closed
	int err = -1;       // the read end of its standard error, -1 at its end
	// Its standard error as read, held until its source's turn, at most
	// ERRORS_HELD bytes (a command ahead of its turn is read no further).
	std::string errors;
	bool errorsPassed = false; // some was passed through already, being the turn's
};

struct Preprocessing {
	std::string command; // as given, "{}" standing for the source
	std::vector<Command> commands; // one per source, in order
	size_t started = 0;  // how many of them have been started, in order
	size_t running = 0;  // started and not yet waited for
	size_t reading = 0;  // the source whose output is being read
	size_t processors = 1; // how many may run at once
	sigset_t previous;   // the signal mask before the hold
	sigset_t waiting;    // the mask while waiting: the hold, SIGCHLD let in
};

// Holds the signals and starts the first commands, one per source of
// `sources`, in order.
void startPreprocessing(Preprocessing& p, const char* command, const std::vector<const char*>& sources);

// The source at `index` (the next in order) is to be read: a command that
// could not be started ends the run.
void beginSource(Preprocessing& p, size_t index);

// Reads into `buffer` at most `size` bytes of the standard output of the
// command of source `index`, as it comes: how many, 0 at its end (where a
// command that failed ends the run instead), -1 with errno set where the
// pipe cannot be read.
ssize_t readPreprocessed(Preprocessing& p, size_t index, char* buffer, size_t size);

// The source at `index` has been read: the rest of its command's output is
// passed over, the command waited for (one that failed ends the run) and
// its standard error passed through; the next commands start.
void finishSource(Preprocessing& p, size_t index);

// Every command is done: the signals are let go (one that arrived is acted
// on now).
void endPreprocessing(Preprocessing& p);

#endif
