// Opening an input file for reading.
#ifndef COMMON_OPEN_INPUT_H
#define COMMON_OPEN_INPUT_H

#include <cstdio>

// fopen for reading, except that a directory counts as a file that cannot be
// opened (errno EISDIR), since reading one fails anyway.
FILE* openInput(const char* path, const char* mode);

#endif
