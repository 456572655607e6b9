// Holding back, while temporary files exist, every signal that would end the
// run and can be caught, so that none of them can leave such a file behind:
// the signal is acted on once every file has been renamed into place or
// removed. SIGKILL and SIGSTOP cannot be held. A fault (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL raised by the program itself) ends the process even while
// held; sent by another process, these are held like the rest.
#ifndef COMMON_SIGNALS_H
#define COMMON_SIGNALS_H

#include <signal.h>

// SIGPIPE ignored for the rest of the run: a write to a pipe or socket whose
// reader has gone then fails with EPIPE, and the run reports it as the
// write failure that it is instead of ending by the signal.
void ignoreBrokenPipes();

// Blocks every catchable signal whose default action ends the process but
// SIGPIPE (the table in signals.cpp, those of them the system defines) and
// the real-time signals, and saves the mask before in `previous`.
void holdInterrupts(sigset_t& previous);

// Whether one of the held signals has arrived and will end the process once
// `previous` is put back (one that is ignored, or blocked in `previous`
// too, does not count).
bool interruptPending(const sigset_t& previous);

// Whether `mask` blocks every signal that holdInterrupts holds back: the
// mask saved by a hold made while another was in force does.
bool holdsInterrupts(const sigset_t& mask);

// Puts back the mask that holdInterrupts saved. A signal that arrived in the
// meantime is delivered now and, with its default action, ends the process.
void releaseInterrupts(const sigset_t& previous);

#endif
