// The white space of the "C" locale, the only character class the readings
// of scripts and sources use.
#ifndef ROMQUARRY_SCAN_C_SPACE_H
#define ROMQUARRY_SCAN_C_SPACE_H

// Blank, horizontal tab, newline, vertical tab, form feed, carriage return;
// no other byte, 0x80 to 0xFF included.
inline bool isCSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

#endif
