// Reading assembly sources as the GNU assembler reads them, to find the
// .incbin statements that take bytes of the base ROM and the spans they take.
#ifndef ROMQUARRY_GAS_GAS_H
#define ROMQUARRY_GAS_GAS_H

#include <cstdio>

#include "romquarry/gas/reading.h"
#include "romquarry/scan/sources.h"

struct IncludeFrame;

// Reads one source as one assembly (symbols and macros do not carry over
// between calls); "-" is standard input. Appends to `result`, and notes every
// file it opens (and every other name of the base ROM that an .incbin
// takes it by) in `opened`, whose indices the spans give. Every failure
// prints "FILE:LINE: what\n" (plus indented context lines) and ends the run
// with status 1. `namedIn` is the linker script's line that names the
// source, for the messages, where one does. With `preprocessed`, the source
// is read through that reader instead, the output of a command run on it, whose
// line markers name the files that its lines come from.
void gasAssemble(const GasSettings& settings, const char* path, SourceList& opened, GasResult& result,
                 const IncludeFrame* namedIn = nullptr, const SourceReader* preprocessed = nullptr);

#endif
