// The parts of the project generator that build one assembly's text.
#ifndef TESTS_GAS_PROJECT_PARTS_H
#define TESTS_GAS_PROJECT_PARTS_H

#include <string>
#include <vector>

#include "project_gen.h"

enum GasMacroKind { WITH_DEFAULT, WRAPPER, REQUIRED, VARARG, MACRO_KINDS };

struct GasMacro {
	std::string name;
	GasMacroKind kind;
	uint64_t defaultSize;
};

// The generator's state while it writes one project.
struct GasGen {
	GasGenState s;
	GasProject& p;
	bool large;
	std::string includeDir;
	std::vector<GasMacro> macros;  // defined so far in this assembly
	std::vector<GasPiece>* pieces; // of the source being written
	int serial;                    // for names that must not repeat
	int includes;                  // written for this source so far
	bool otherFile;                // the project's non-ROM file exists
	bool preprocessed = false;     // the sources go through cpp first
};

std::string quotedRom(const GasGen& g);
std::string freshName(GasGen& g, const char* stem);
// An offset with room for `size` bytes after it; above 16 MiB half of the
// time with a large base ROM.
uint64_t chooseOffset(GasGen& g, uint64_t size);
void addRomPiece(GasGen& g, uint64_t offset, uint64_t size);
// An .incbin of the base ROM as text, for comments, strings, skipped code.
std::string directiveText(GasGen& g);

void writeIncbin(GasGen& g, std::string& out);
void writeSymbol(GasGen& g, std::string& out);
void writeConditional(GasGen& g, std::string& out, int depth);
void writeMacroCall(GasGen& g, std::string& out);
// One of the edge forms (project_forms.cpp); with all constructs, also those
// added to the generator last.
void writeForm(GasGen& g, std::string& out);
// A line with a label in front of a conditional directive, which the
// assembler skips whole in a skipped region.
std::string labelledSkippedLine(GasGen& g);

// A construct of the C preprocessor's (project_cpp.cpp), for a project
// whose sources go through cpp.
void writePreprocessorConstruct(GasGen& g, std::string& out, int depth);

// `count` statements that are assembled; nested constructs go `depth` deep.
void writeStatements(GasGen& g, std::string& out, int count, int depth);

#endif
