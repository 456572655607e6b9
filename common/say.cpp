/*
 * Writes the text unformatted to a chosen stream, so "%" prints as itself.
 */
#include "common/say.h"

void say(const char* text, FILE* stream)
{
	fputs(text, stream);
	fputc('\n', stream);
}
