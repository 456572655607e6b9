// Random projects for the differential test of romquarry --gas: sources
// that mix the constructs the reader follows, each with the pieces its
// object must hold (base-ROM spans, other files' bytes, string bytes), so
// that the assembler can check the generator and the generator the reader.
#ifndef TESTS_GAS_PROJECT_GEN_H
#define TESTS_GAS_PROJECT_GEN_H

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "case_table.h"

struct GasProjectFile {
	std::string name;
	std::string bytes;
};

struct GasProject {
	std::string rom;      // the base ROM's name, relative to the project
	std::string romBytes; // its contents
	std::vector<std::string> args; // the assembler options of the Makefile
	std::vector<GasProjectFile> files; // sources, includes, other binaries
	std::vector<GasCaseSource> sources; // the top-level sources, in order
	// The command each source goes through before the assembler ("{}" the
	// source), or "" where it is assembled as it stands.
	std::string preprocess;
};

// The constructs added to the generator last, each drawn only when asked
// for (gasPendingBit("all") asks for all of them): the reading follows them
// all, and the suite's runs ask for all.
enum GasPending : uint32_t {
	GAS_PENDING_EXITM_REPEAT = 1 << 0,  // .exitm in a .rept/.irp at the top level
	GAS_PENDING_EXITM_BREAK = 1 << 1,   // .if COUNTER >= N; .exitm; .endif in a .rept
	GAS_PENDING_EXITM_MACRO = 1 << 2,   // .exitm in a .rept inside a macro
	GAS_PENDING_REPEAT_NAMES = 1 << 3,  // .irep, .irepc (and .rep with the first)
	GAS_PENDING_COND_NAMES = 1 << 4,    // .elsec, .endc
	GAS_PENDING_MEXIT = 1 << 5,         // .mexit
	GAS_PENDING_FORWARD = 1 << 6,       // a reference before two definitions
	GAS_PENDING_ABSOLUTE = 1 << 7,      // .include "/NAME" found under -I
	GAS_PENDING_SKIPPED_LABELS = 1 << 8, // lab: .else and the like while skipping
	GAS_PENDING_IFC_QUOTES = 1 << 9,    // .ifc 'ab','ab'
	GAS_PENDING_SYMBOL_NAMES = 1 << 10, // .lsym, .thumb_set
	GAS_PENDING_ALL = (1 << 11) - 1,
};

// The bit of a name ("exitm-repeat", "exitm-break", "exitm-macro",
// "repeat-names", "cond-names", "mexit", "forward", "absolute",
// "skipped-labels", "ifc-quotes", "symbol-names", or "all"); 0 for another name.
uint32_t gasPendingBit(const std::string& name);

// One project, the same for the same seed. With `large`, the base ROM is
// above 16 MiB (for IPS32) and no span is left open-ended. It also draws
// the `pending` constructs (GAS_PENDING_* bits).
GasProject generateGasProject(uint64_t seed, bool large, uint32_t pending = 0);

// The base-ROM spans of every source, in assembly order.
std::vector<std::pair<uint64_t, uint64_t>> gasProjectSpans(const GasProject& p);

// --- shared by the two halves of the generator ---

struct GasSymbol {
	std::string name;
	int64_t value;
};

// What the expressions may use: the symbols defined so far in the assembly
// and the --defsym values.
struct GasGenState {
	std::mt19937_64 rng;
	std::vector<GasSymbol> symbols;
	std::vector<GasSymbol> defsyms;
	bool flagDefined = false; // --defsym FLAG=1 given
	uint32_t pending = 0; // GAS_PENDING_* bits: the constructs added last, also drawn
};

uint64_t pick(GasGenState& g, uint64_t below); // uniform in [0, below)
bool chance(GasGenState& g, unsigned percent);

// Text that the assembler evaluates to `value` (0 <= value < 2^40). Compact
// text holds no blank (macro arguments and .irp values are split at blanks).
std::string gasExpression(GasGenState& g, int64_t value, bool compact, int depth = 0);

// A condition for `.if`/`.elseif` over the --defsym values and symbols, or
// with `directive` set, a whole `.ifXX ...` line; `truth` is its outcome.
std::string gasCondition(GasGenState& g, bool& truth, bool directive);

#endif
