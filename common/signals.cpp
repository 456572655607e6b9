#include "common/signals.h"

static const int INTERRUPTS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

void holdInterrupts(sigset_t& previous)
{
	sigset_t held;
	sigemptyset(&held);
	for (int sig : INTERRUPTS)
		sigaddset(&held, sig);
	sigprocmask(SIG_BLOCK, &held, &previous);
}

bool interruptPending(const sigset_t& previous)
{
	sigset_t pending;
	if (sigpending(&pending) != 0)
		return false;
	for (int sig : INTERRUPTS) {
		struct sigaction action;
		if (sigismember(&pending, sig) == 1 && sigismember(&previous, sig) == 0 &&
		    sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
			return true;
	}
	return false;
}

void releaseInterrupts(const sigset_t& previous)
{
	sigprocmask(SIG_SETMASK, &previous, nullptr);
}
