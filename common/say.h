// Printing a text as puts does: the text, then a newline of its own.
#ifndef COMMON_SAY_H
#define COMMON_SAY_H

#include <cstdio>

void say(const char* text, FILE* stream);

#endif
