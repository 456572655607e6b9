// Opening an input file for reading.
#ifndef COMMON_OPEN_INPUT_H
#define COMMON_OPEN_INPUT_H

#include <cstdio>

struct stat;

// fopen for reading, except that a directory counts as a file that cannot be
// opened (errno EISDIR), since reading one fails anyway. Where `st` is
// given, it gets what fstat says of the file opened (its st_mode is 0 where
// fstat could not say), so that the caller need not ask again.
FILE* openInput(const char* path, const char* mode, struct stat* st = nullptr);

#endif
