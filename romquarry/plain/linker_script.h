// Finding the data objects of a GNU linker script and scanning their sources.
#ifndef ROMQUARRY_PLAIN_LINKER_SCRIPT_H
#define ROMQUARRY_PLAIN_LINKER_SCRIPT_H

#include <cstdio>
#include <string>

#include "romquarry/plain/source_scan.h"

// The linker script, in the working directory.
static const char SCRIPT_PATH[] = "ld_script.txt";

// Reads `script` to its end. Every line that places an object's .rodata,
// script_data or gfx_data has the object's assembly source (".o" turned
// into ".s") scanned; archive members and src/ objects are passed over.
// Lines are read through the scan's line buffer. With scan.gas, sources
// are read as the assembler reads them. Messages call the script
// `scriptPath`.
void scanLinkerScript(FILE* script, ScanState& scan, const char* scriptPath = SCRIPT_PATH);

// The sections whose objects are read, as messages name them:
// ".rodata, script_data or gfx_data".
std::string placedSections();

#endif
