// Holding back the signals that end a run from the keyboard or a job
// controller while a temporary file exists, so that such a signal can never
// leave the file behind: it is acted on once the file has been renamed into
// place or removed.
#ifndef COMMON_SIGNALS_H
#define COMMON_SIGNALS_H

#include <signal.h>

// SIGHUP, SIGINT, SIGQUIT and SIGTERM, each ending the process by default.
void holdInterrupts(sigset_t& previous);

// Whether one of the held signals has arrived and will end the process once
// `previous` is put back (one that is ignored, or blocked in `previous`
// too, does not count).
bool interruptPending(const sigset_t& previous);

// Puts back the mask that holdInterrupts saved. A signal that arrived in the
// meantime is delivered now and, with its default action, ends the process.
void releaseInterrupts(const sigset_t& previous);

#endif
