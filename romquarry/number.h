// Reading the numbers of a directive.
#ifndef ROMQUARRY_NUMBER_H
#define ROMQUARRY_NUMBER_H

// strtoull(text, end, 0), exactly, with a fast path for what directives hold
// almost always: optional blanks, then "0x" and at most 16 hexadecimal
// digits. Everything else, and every overflow, is left to strtoull.
unsigned long long readNumber(const char* text, char** end);

#endif
