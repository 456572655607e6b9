#include "romsplice/messages.h"

#include "common/fail.h"

void failUsage(const char* program)
{
	fail(MSG_USAGE, program);
}

void failPastEnd()
{
	fail("%s", MSG_PAST_END);
}

void failReadSegment()
{
	fail("%s", MSG_READ_SEGMENT);
}

void failPatchAllocation()
{
	fail("%s", MSG_PATCH_ALLOCATION);
}
