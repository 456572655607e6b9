/*
 * Holds the version as a string literal, which can join adjacent literals.
 */
#ifndef COMMON_VERSION_H
#define COMMON_VERSION_H

#define ROMTOOLS_VERSION "1.0.0"

#endif
