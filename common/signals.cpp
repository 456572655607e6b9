#include "common/signals.h"

// Every signal whose default action ends the process, but SIGKILL and
// SIGSTOP, which cannot be caught, and SIGPIPE, which is ignored.
static const int TERMINATING[] = {
	SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM,
	SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
	SIGPOLL,
#endif
#ifdef SIGSTKFLT
	SIGSTKFLT,
#endif
#ifdef SIGPWR
	SIGPWR,
#endif
#ifdef SIGEMT
	SIGEMT,
#endif
#ifdef SIGLOST
	SIGLOST,
#endif
};

// Calls `each` for every held signal, the real-time ones included.
template <typename Each>
static void forEachHeld(Each each)
{
	for (int sig : TERMINATING)
		each(sig);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
	for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
		each(sig);
#endif
}

void ignoreBrokenPipes()
{
	signal(SIGPIPE, SIG_IGN);
}

void holdInterrupts(sigset_t& previous)
{
	sigset_t held;
	sigemptyset(&held);
	forEachHeld([&held](int sig) { sigaddset(&held, sig); });
	sigprocmask(SIG_BLOCK, &held, &previous);
}

bool interruptPending(const sigset_t& previous)
{
	sigset_t pending;
	if (sigpending(&pending) != 0)
		return false;
	bool ends = false;
	forEachHeld([&](int sig) {
		struct sigaction action;
		if (!ends && sigismember(&pending, sig) == 1 && sigismember(&previous, sig) == 0 &&
		    sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
			ends = true;
	});
	return ends;
}

bool holdsInterrupts(const sigset_t& mask)
{
	bool all = true;
	forEachHeld([&](int sig) { all = all && sigismember(&mask, sig) == 1; });
	return all;
}

void releaseInterrupts(const sigset_t& previous)
{
	sigprocmask(SIG_SETMASK, &previous, nullptr);
}
