/*
 * Ends the run when a source cannot be opened or read.
 */
#include "romquarry/messages.h"

#include "common/fail.h"

void failLineRead()
{
	fail("%s", MSG_LINE_READ);
}

void failOpenSource(const char* path)
{
	fail(MSG_OPEN_SOURCE, path);
}
