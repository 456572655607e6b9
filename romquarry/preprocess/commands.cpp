#include "romquarry/preprocess/commands.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/fail.h"
#include "common/platform.h"
#include "common/shown_name.h"
#include "common/signals.h"
#include "romquarry/messages/include_context.h"
#include "romquarry/messages/messages.h"
#include "romquarry/preprocess/quote.h"

extern char** environ;

// How much of a command's standard error is held for its turn; the
// source being read has what goes past it passed through as it comes.
static const size_t ERRORS_HELD = 64 << 10;
// How many of its last lines a failure shows.
static const size_t ERROR_LINES_SHOWN = 10;
// How many commands may have started ahead of the source being read, per
// processor: their output waits in the pipes.
static const size_t AHEAD_PER_PROCESSOR = 2;
// A pipe holds this much where the system lets it, so that a command
// ahead of its turn can finish meanwhile.
static const int PIPE_BYTES = 1 << 20;
// How long ended commands get to go before they are killed.
static const int END_GRACE_MS = 2000;
// How often a wait looks whether a held signal has arrived: those stay
// blocked, and only SIGCHLD ends a wait early.
static const int INTERRUPT_CHECK_MS = 100;

static void closeFd(int& fd)
{
	if (fd >= 0)
		close(fd);
	fd = -1;
}

// Notes every command that has exited; returns whether any had.
static bool reapCommands(Preprocessing& p)
{
	bool any = false;
	for (size_t i = 0; i < p.started; i++) {
		Command& c = p.commands[i];
		if (c.pid <= 0 || c.exited)
			continue;
		int status;
		pid_t got;
		do
			got = waitpid(c.pid, &status, WNOHANG);
		while (got < 0 && errno == EINTR);
		if (got == c.pid || (got < 0 && errno == ECHILD)) {
			c.exited = true;
			c.status = got == c.pid ? status : 0;
			p.running--;
			any = true;
		}
	}
	return any;
}

// SIGCHLD is let in only while a wait is under way, which it ends.
static void noteChildEnded(int) {}

// Waits until one of `fds` (all below `count`) can be read, a child has
// ended or `ms` have gone by; `fds` then holds those that can be read.
static void waitUntil(const Preprocessing& p, fd_set& fds, int count, int ms)
{
	timespec timeout{ms / 1000, long(ms % 1000) * 1000000};
	if (pselect(count, &fds, nullptr, nullptr, &timeout, &p.waiting) <= 0)
		FD_ZERO(&fds);
}

// A pipe as large as the system lets it be, where it tells.
#if ROMTOOLS_PIPE_SIZE

static void enlargePipe(int fd, int bytes)
{
	fcntl(fd, F_SETPIPE_SZ, bytes);
}

#else

static void enlargePipe(int, int) {}

#endif

// A pipe whose ends are closed on exec; false with errno set where there
// is none, or where an end would be past what a wait can watch.
static bool openPipe(int ends[2])
{
	if (pipe(ends) != 0)
		return false;
	if (ends[0] >= FD_SETSIZE || ends[1] >= FD_SETSIZE || fcntl(ends[0], F_SETFD, FD_CLOEXEC) != 0 ||
	    fcntl(ends[1], F_SETFD, FD_CLOEXEC) != 0) {
		int error = ends[0] >= FD_SETSIZE || ends[1] >= FD_SETSIZE ? EMFILE : errno;
		close(ends[0]);
		close(ends[1]);
		errno = error;
		return false;
	}
	return true;
}

// Ends every command still running and waits for each: a TERM to its
// process group, and a KILL to those still there after a grace period.
static void endCommands(Preprocessing& p)
{
	for (size_t i = 0; i < p.started; i++) {
		Command& c = p.commands[i];
		if (c.pid > 0 && !c.exited) {
			kill(-c.pid, SIGTERM);
			kill(-c.pid, SIGCONT);
		}
	}
	for (int waited = 0; p.running > 0 && waited < END_GRACE_MS; waited += 50) {
		fd_set none;
		FD_ZERO(&none);
		waitUntil(p, none, 0, 50);
		reapCommands(p);
	}
	for (size_t i = 0; i < p.started; i++) {
		Command& c = p.commands[i];
		if (c.pid > 0 && !c.exited) {
			kill(-c.pid, SIGKILL);
			while (waitpid(c.pid, &c.status, 0) < 0 && errno == EINTR) {
			}
			c.exited = true;
			p.running--;
		}
		closeFd(c.out);
		closeFd(c.err);
	}
}

// Where a signal that ends the run has arrived, the commands are ended and
// waited for, then the signal is let go, and ends the process.
static void actOnInterrupt(Preprocessing& p)
{
	if (!interruptPending(p.previous))
		return;
	endCommands(p);
	releaseInterrupts(p.previous);
}

static void startCommand(Preprocessing& p, Command& c)
{
	c.started = true;
	bool placed;
	std::string line = commandFor(p.command, c.source, placed);
	// Standard input as the run got it for the source "-", /dev/null for
	// a command that names its source, else the source.
	bool standardInput = c.source == "-";
	int in = -1;
	if (!standardInput) {
		in = open(placed ? "/dev/null" : c.source.c_str(), O_RDONLY | O_CLOEXEC);
		if (in < 0) {
			c.startError = errno;
			c.sourceUnopened = !placed;
			return;
		}
	}
	int out[2], err[2];
	if (!openPipe(out)) {
		c.startError = errno;
		closeFd(in);
		return;
	}
	if (!openPipe(err)) {
		c.startError = errno;
		closeFd(in);
		closeFd(out[0]);
		closeFd(out[1]);
		return;
	}
	enlargePipe(out[0], PIPE_BYTES);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (in >= 0)
		posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
	posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
	// The command gets the signals as the run was given them, and a
	// process group of its own, so that ending it ends its pipeline.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t defaults;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGPIPE);
	sigaddset(&defaults, SIGCHLD);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setsigmask(&attributes, &p.previous);
	posix_spawnattr_setpgroup(&attributes, 0);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
	char shell[] = "sh";
	char flag[] = "-c";
	char* argv[] = {shell, flag, &line[0], nullptr};
	int error = posix_spawn(&c.pid, "/bin/sh", &actions, &attributes, argv, environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	closeFd(in);
	closeFd(out[1]);
	closeFd(err[1]);
	if (error != 0) {
		c.pid = 0;
		c.startError = error;
		closeFd(out[0]);
		closeFd(err[0]);
		return;
	}
	c.out = out[0];
	c.err = err[0];
	p.running++;
}

// Starts the next commands, as many as may run and be ahead.
static void startMore(Preprocessing& p)
{
	size_t ahead = p.processors * AHEAD_PER_PROCESSOR;
	while (p.started < p.commands.size() && p.running < p.processors && p.started < p.reading + ahead)
		startCommand(p, p.commands[p.started++]);
}

// The held standard error of the source being read, passed through but
// for its last lines, which a failure would show.
static void passErrorsThrough(Command& c, size_t keep)
{
	size_t cut = c.errors.size() > keep ? c.errors.size() - keep : 0;
	cut = c.errors.rfind('\n', cut) == std::string::npos ? 0 : c.errors.rfind('\n', cut) + 1;
	if (cut == 0)
		return;
	fflush(stdout);
	fwrite(c.errors.data(), 1, cut, stderr);
	c.errors.erase(0, cut);
	c.errorsPassed = true;
}

static void readErrors(Preprocessing& p, size_t index)
{
	Command& c = p.commands[index];
	char block[4096];
	ssize_t n;
	do
		n = read(c.err, block, sizeof block);
	while (n < 0 && errno == EINTR);
	if (n <= 0) {
		closeFd(c.err);
		return;
	}
	c.errors.append(block, size_t(n));
	if (index == p.reading && c.errors.size() > ERRORS_HELD)
		passErrorsThrough(c, ERRORS_HELD / 2);
}

// Waits for what comes next: output of the source being read (true when
// there is some, if `wantOutput`), standard error, commands that end,
// signals.
static bool waitForCommands(Preprocessing& p, bool wantOutput)
{
	fd_set fds;
	FD_ZERO(&fds);
	int count = 0;
	int out = wantOutput ? p.commands[p.reading].out : -1;
	if (out >= 0) {
		FD_SET(out, &fds);
		count = out + 1;
	}
	std::vector<size_t> errorsOf;
	for (size_t i = p.reading; i < p.started; i++) {
		Command& c = p.commands[i];
		if (c.err >= 0 && (i == p.reading || c.errors.size() < ERRORS_HELD)) {
			FD_SET(c.err, &fds);
			count = c.err >= count ? c.err + 1 : count;
			errorsOf.push_back(i);
		}
	}
	waitUntil(p, fds, count, INTERRUPT_CHECK_MS);
	actOnInterrupt(p);
	if (reapCommands(p))
		startMore(p);
	for (size_t i : errorsOf) {
		if (FD_ISSET(p.commands[i].err, &fds))
			readErrors(p, i);
	}
	return out >= 0 && FD_ISSET(out, &fds);
}

// The source's command that failed, the other commands ended first.
[[noreturn]] static void failCommand(Preprocessing& p, size_t index)
{
	Command& c = p.commands[index];
	endCommands(p);
	if (c.sourceUnopened)
		failOpenSource(c.source.c_str(), c.startError, nullptr);
	std::string source = shownName(c.source);
	if (c.startError != 0)
		failureLine(MSG_PREPROCESS_START, source.c_str());
	else if (WIFSIGNALED(c.status))
		failureLine(MSG_PREPROCESS_SIGNAL, source.c_str(), WTERMSIG(c.status), strsignal(WTERMSIG(c.status)));
	else
		failureLine(MSG_PREPROCESS_STATUS, source.c_str(), WEXITSTATUS(c.status));
	if (c.startError != 0)
		contextReason(c.startError);
	contextLine(CONTEXT_PREPROCESS_COMMAND, shownName(p.command).c_str());
	// The last lines that hold something, the one that a newline does not
	// end included.
	std::vector<std::string> lines;
	size_t start = 0;
	while (start < c.errors.size()) {
		size_t end = c.errors.find('\n', start);
		if (end == std::string::npos)
			end = c.errors.size();
		if (c.errors.find_first_not_of(" \t\r", start) < end)
			lines.push_back(c.errors.substr(start, end - start));
		start = end + 1;
	}
	if (!lines.empty()) {
		contextLine("%s", CONTEXT_PREPROCESS_ERRORS);
		size_t from = lines.size() > ERROR_LINES_SHOWN ? lines.size() - ERROR_LINES_SHOWN : 0;
		for (size_t i = from; i < lines.size(); i++)
			contextLine("%s", lines[i].c_str());
	}
	endFailure();
}

// Waits until the command of the source being read has ended, and reads
// what its standard error holds then (a process it left behind may keep the
// pipe open: what comes later is not waited for); fails where it did not
// succeed.
static void waitForEnd(Preprocessing& p, size_t index)
{
	Command& c = p.commands[index];
	while (!c.exited)
		waitForCommands(p, false);
	if (c.err >= 0)
		fcntl(c.err, F_SETFL, fcntl(c.err, F_GETFL) | O_NONBLOCK);
	while (c.err >= 0)
		readErrors(p, index);
	if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
		failCommand(p, index);
}

void startPreprocessing(Preprocessing& p, const char* command, const std::vector<const char*>& sources)
{
	p.command = command;
	for (const char* source : sources) {
		p.commands.emplace_back();
		p.commands.back().source = source;
	}
	long online = sysconf(_SC_NPROCESSORS_ONLN);
	p.processors = online > 0 ? size_t(online) : 1;
	// Children that have ended are waited for here, so none is taken away
	// by an inherited SIGCHLD that is ignored; and one that ends, ends a
	// wait.
	holdInterrupts(p.previous);
	sigset_t child;
	sigemptyset(&child);
	sigaddset(&child, SIGCHLD);
	sigprocmask(SIG_BLOCK, &child, &p.waiting);
	sigdelset(&p.waiting, SIGCHLD);
	struct sigaction action {};
	action.sa_handler = noteChildEnded;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_NOCLDSTOP;
	if (sigaction(SIGCHLD, &action, nullptr) != 0)
		fail(MSG_PREPROCESS_START, shownName(sources[0]).c_str());
	startMore(p);
}

ssize_t readPreprocessed(Preprocessing& p, size_t index, char* buffer, size_t size)
{
	Command& c = p.commands[index];
	for (;;) {
		if (c.out < 0)
			return 0;
		if (!waitForCommands(p, true))
			continue;
		ssize_t n = read(c.out, buffer, size);
		if (n > 0)
			return n;
		if (n < 0 && (errno == EINTR || errno == EAGAIN))
			continue;
		if (n < 0)
			return -1;
		// The end: whether the command succeeded decides before the
		// reading sees the end of its text.
		closeFd(c.out);
		waitForEnd(p, index);
		return 0;
	}
}

void beginSource(Preprocessing& p, size_t index)
{
	p.reading = index;
	startMore(p);
	Command& c = p.commands[index];
	if (c.startError != 0)
		failCommand(p, index);
	// What the standard error held so far is passed through as it would
	// have been had it come now.
	if (c.errors.size() >= ERRORS_HELD)
		passErrorsThrough(c, ERRORS_HELD / 2);
}

void finishSource(Preprocessing& p, size_t index)
{
	Command& c = p.commands[index];
	// The assembly may end before its text does (.end): the rest is read
	// and passed over, as the assembler's pipeline does.
	char block[1 << 16];
	while (c.out >= 0) {
		if (!waitForCommands(p, true))
			continue;
		ssize_t n = read(c.out, block, sizeof block);
		if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
			closeFd(c.out);
	}
	waitForEnd(p, index);
	if (!c.errors.empty()) {
		fflush(stdout);
		fwrite(c.errors.data(), 1, c.errors.size(), stderr);
	}
	std::string().swap(c.errors);
	c.pid = 0;
	if (index + 1 < p.commands.size())
		p.reading = index + 1;
	startMore(p);
}

void endPreprocessing(Preprocessing& p)
{
	endCommands(p);
	signal(SIGCHLD, SIG_DFL);
	// The mask before the hold has SIGCHLD as it was, too.
	releaseInterrupts(p.previous);
}
