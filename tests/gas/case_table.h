// The table of small assembly sources under tests/gas/cases/: one directory
// a case, read here without anything beyond the standard library so that the
// assembler check and the in-process tests of the reader share it.
// tests/gas/cases/README.md describes the format.
#ifndef TESTS_GAS_CASE_TABLE_H
#define TESTS_GAS_CASE_TABLE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One run of bytes an object holds, in the order the source assembles them.
struct GasPiece {
	enum Kind { ROM, OTHER, TEXT } kind;
	uint64_t offset; // ROM, OTHER: where the bytes start in their file
	uint64_t size;   // ROM, OTHER: how many
	std::string file; // OTHER: the non-ROM file, as the case names it
	std::string text; // TEXT: the bytes themselves
};

struct GasCaseSource {
	std::string name; // as passed on the command line, relative to the case
	std::vector<GasPiece> pieces;
};

struct GasGeneratedFile {
	std::string name;
	uint64_t size;
};

struct GasCase {
	std::string name; // the directory's name
	std::string dir;  // the directory, with the case's sources and includes
	std::vector<std::string> args; // passed to both the assembler and the reader
	std::string rom = "baserom.gba";
	uint64_t romSize = 4096;
	std::vector<GasGeneratedFile> files; // non-ROM files the case reads
	std::vector<GasGeneratedFile> later; // present for the assembler only
	std::vector<GasCaseSource> sources;
	std::vector<std::string> warnsAt; // "FILE:LINE" of each warning
	std::string failsAt;              // "FILE:LINE" of the error, or ""
	bool assemblerPasses = false;     // with failsAt: the assembler takes it
	bool globalLabels = false;        // the sources use `name::`
	bool standardInput = false;       // case.s is given on standard input, as `-`
	// The command each source goes through before the assembler reads it
	// ("{}" the source, else on its standard input), or "".
	std::string preprocess;
};

// Reads `dir`/expect into `c`; false with `error` set when it is malformed.
bool readGasCase(const std::string& dir, GasCase& c, std::string& error);

// The names of the case directories under `tableDir`, sorted.
std::vector<std::string> gasCaseNames(const std::string& tableDir);

// The bytes of a generated file (the base ROM too): a pattern that depends
// on the name and in which no short window repeats.
std::string patternBytes(const std::string& name, uint64_t size);

// The base-ROM spans (offset, size) of every source, in assembly order.
std::vector<std::pair<uint64_t, uint64_t>> gasCaseSpans(const GasCase& c);

// Writes the base ROM and the generated files of `c` under `root`; the
// files the build makes later too when `withLater` is set.
bool layOutGasCase(const GasCase& c, const std::string& root, bool withLater, std::string& error);

// The `name::` labels of a source rewritten as the projects' preprocessor
// rewrites them for the assembler: `.global name; name:`.
std::string expandGlobalLabels(const std::string& source);

#endif
