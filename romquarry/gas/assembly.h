// The state of one assembly as the --gas reading keeps it, shared by the
// parts of the reader: input, statements, expressions, symbols, conditions,
// macros and directives. It also declares what each part gives the others,
// under a heading that names its file: the parts call one another in a
// ring (a statement calls a macro, whose body is statements), which
// headers of their own would only repeat as an include ring.
#ifndef ROMQUARRY_GAS_ASSEMBLY_H
#define ROMQUARRY_GAS_ASSEMBLY_H

#include <bitset>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/fail.h"
#include "romquarry/gas/reading.h"
#include "romquarry/scan/sources.h"
#include "romquarry/messages/formatted.h"
#include "romquarry/messages/gas_messages.h"
#include "romquarry/scan/chars.h"

struct IncludeFrame;

// Keeps a rarely taken part of a hot function out of line, where the
// compiler knows how.
#if defined(__GNUC__)
#define GAS_NOINLINE __attribute__((noinline))
#else
#define GAS_NOINLINE
#endif

// What a line marker names when it is no file of the patch's.
static const uint32_t NOT_A_FILE = UINT32_MAX;

struct MarkedFile {
	uint32_t name; // index into Assembly::names
	uint32_t file; // index into Assembly::opened, or NOT_A_FILE
};

// Where a statement stands, as messages name it: an index into
// Assembly::names and a line in that file.
struct Location {
	uint32_t name;
	uint32_t line; // counting on past 2^31, as the assembler's do
};

// Where a statement stands in a file that was opened: what a span records.
struct Place {
	uint32_t file; // index into Assembly::opened
	int32_t line;
};

// A body cut where values go in (body.cpp): each piece is text of the
// body followed by what is put in there, a parameter's value (its index),
// the number of macro calls so far (PUT_CALLS) or nothing (PUT_NOTHING).
static const int PUT_NOTHING = -1;
static const int PUT_CALLS = -2;
struct BodyPiece {
	size_t start, size; // the text, in Body::text
	int put;
};

// The statements of a macro or repeat body, each on a line of its own in
// `text`, with where each was written.
struct Body {
	std::string text;
	std::vector<Location> shown;
	std::vector<Place> places;
	// For each statement, the length of its name where it is a data
	// directive that changes nothing the reading keeps, written with a blank
	// behind it (so that nothing put in can change the name); 0 elsewhere.
	std::vector<uint8_t> inert;
	// A macro's or .irp/.irpc's: `text` cut at its parameters (and "\@").
	std::vector<BodyPiece> pieces;
	// For each statement, whether the next one was written on the same
	// line, behind a ";": the assembler keeps the lines of a body as they
	// were written, and cuts its expansions into statements anew.
	std::vector<uint8_t> joined;
	// Where this is an expansion cut anew (cutExpansion): the body as
	// written, which a repeat's next pass is made from.
	std::shared_ptr<const Body> written;
	// A macro's: for each statement, whether its text as written, but for
	// what is put in, holds no byte that a line's cut looks at
	// (CHAR_LINE_STOP); empty elsewhere, where that is not known. And
	// whether a value put in can stand where a "#" or "*" that it holds
	// changes the cut (valuesChangeCut).
	std::vector<uint8_t> plainText;
	bool putsAtRisk;
	// Whether a statement was gathered without preprocessing (#NO_APP),
	// its comments kept: the assembler's preprocessing takes them out when
	// the body is expanded, which is then cut anew.
	bool unprocessed = false;
};

// Macro names are short and looked up on nearly every statement of event
// scripts: a hash computed inline rather than through the library's call.
struct MacroNameHash {
	size_t operator()(const std::string& name) const
	{
		uint64_t h = 0xcbf29ce484222325u; // FNV-1a
		for (char c : name)
			h = (h ^ uint8_t(c)) * 0x100000001b3u;
		return size_t(h);
	}
};

// A slot of the label index: empty where `label` is 0, else the label's
// place in Assembly::labels plus one.
struct LabelSlot {
	uint64_t hash;
	size_t label;
};

struct Macro;

// A slot of the macro index: empty where `macro` is null.
struct MacroSlot {
	uint64_t hash;
	const std::string* key; // lower case, the map's own
	const Macro* macro;
};

struct Macro {
	std::string name; // as defined
	std::vector<std::string> params;
	std::vector<std::string> defaults;
	std::vector<bool> required;
	bool defaultsChangeCut; // whether a default holds a byte of CHAR_LINE_STOP
	// Whether every statement of the body starts with a directive's name
	// written out, with nothing put in there: an expansion whose values
	// bring no statement of their own (no byte of CHAR_LINE_STOP) then
	// holds the same directives and calls no macro.
	bool namesFixed;
	bool vararg; // the last parameter takes the rest of the arguments
	// Whether the body holds an .incbin or .include: calling it where a
	// condition cannot be decided would leave its bytes undecided too.
	bool takesFiles;
	// Whether every statement of the body is one that changes nothing (see
	// Body::inert) whatever is put in, as long as the values of the
	// parameters in `leading`, which start some statement's operands, are
	// neither empty nor start with a blank, a colon or an equals sign: a
	// call then only counts, and no frame need be read.
	bool quiet;
	std::vector<size_t> leading;
	std::shared_ptr<const Body> body;
};

enum FrameKind {
	FRAME_FILE,
	FRAME_MACRO,  // a macro's body with its arguments put in
	FRAME_REPEAT, // a .rept, .irp or .irpc body, one pass after another
};

// One source of statements: a file, or a body being expanded.
struct Frame {
	FrameKind kind;
	// A file's window on its bytes (see input.cpp), or this pass of the body.
	std::string text;
	size_t pos; // where the next line starts
	// Files: the stream still to be read, null once read to its end, and
	// whether the frame closes it (standard input stays open).
	FILE* stream;
	bool ownsStream;
	// Files of their own (not standard input or a pipe): the path to open
	// again where the frame gave up its descriptor to the files it includes
	// (`parked`), and how many bytes were read, where reading goes on.
	std::string reopenPath;
	uint64_t bytesRead;
	bool parked;
	// Files: the size of the regular file the stream reads, when it was
	// opened (0 for other files, and for one that said it had no bytes),
	// past which a short read tells its end.
	uint64_t regularSize;
	// Files: the window holds a newline at or after each position before
	// this one (fillLine).
	size_t newlineKnown;
	// Files read through a function instead (the output of a command):
	// that function, null once read to its end.
	const SourceReader* reader;
	// Files: the line just read, the current line's statements (comments
	// taken out) and where the next one starts, whether a /* comment is
	// open at the end of the line, and whether the line holds a byte of
	// CHAR_LINE_STOP before its end.
	uint32_t file;
	uint32_t line;
	std::string statements;
	size_t next;
	bool inComment;
	bool lineStops;
	// The newlines inside /* comments that the current line's statements
	// go on past: the next line is that many lines further on.
	int32_t commentLines;
	// What messages call the file and the line number they add to the
	// physical one (both changed by "# LINE "FILE"" markers).
	uint32_t shownName;
	uint32_t shownDelta; // modulo 2^32
	// Files: whether the file is read without the assembler's preprocessing
	// (it starts with a #NO_APP line; #APP and #NO_APP lines then turn it on
	// and off), which takes comments out and blanks that do not separate.
	bool unprocessedFile;
	bool unprocessed;
	// Files: whether the markers also name the file that spans stand in
	// (the output of a command run on the source), and that file, an index
	// into Assembly::opened.
	bool followsMarkers;
	uint32_t placeFile;
	// Bodies: where each statement was written, and which one comes next;
	// whether the values put in hold no byte of CHAR_LINE_STOP (a body's
	// statement that holds none as written then holds none put in).
	std::shared_ptr<const Body> body;
	size_t index;
	bool valuesPlain;
	// Where the macro was called or the repeat written.
	Location from;
	// Repeats: the passes still to come after this one, and for .irp and
	// .irpc the parameter and the values that the passes put in.
	uint64_t passesLeft;
	uint64_t effectsAtPass; // Assembly::effects when this pass began
	std::string param;
	std::vector<std::string> values;
	size_t conditionsAtStart; // depth of the condition stack when the frame began
};

// Where a file frame's current line, or the one `ahead` lines on, stands
// in messages (line markers move it; lines count on modulo 2^32).
inline Location shownLine(const Frame& frame, uint32_t ahead = 0)
{
	return Location{frame.shownName, frame.line + ahead + frame.shownDelta};
}

enum ConditionState {
	CONDITION_TAKEN,   // this branch is assembled
	CONDITION_WAITING, // not yet: a later .elseif or .else may be
	CONDITION_DONE,    // a branch was assembled: the rest are not
	CONDITION_OUTER,   // inside a branch that is not assembled
	CONDITION_UNKNOWN, // decided by what needs the assembler's addresses
};

struct Condition {
	ConditionState state;
	Location where;
	bool sawElse;
	std::string why; // for CONDITION_UNKNOWN: what the condition needs
};

enum SymbolKind {
	SYMBOL_CONSTANT,
	SYMBOL_LABEL,      // a value that is an address
	SYMBOL_EXPRESSION, // set to an expression of symbols not defined then, or by .eqv
	SYMBOL_UNDECIDED,  // set where a condition that cannot be decided decides: `expression` says so
	SYMBOL_FORWARD,    // named by an expression before it was defined: not defined yet
};

struct Symbol;

// A compound part of an .eqv's expression that kept the value of its first
// use: where it stands in the expression, its length and that value.
struct FrozenPart {
	size_t begin;
	size_t length;
	uint64_t value;
};

// A name in the expression of a symbol set by =, .set, .equ or .equiv, and
// the symbol it named there: the one defined then, or, for a name not
// defined yet, the first definition that comes (shared with the entry of
// the table until that definition fills it in). A later definition of the
// name makes a new symbol, which the expression does not see.
struct Binding {
	std::string name;
	Symbol* symbol; // in Assembly::boundSymbols
};

struct Symbol {
	SymbolKind kind;
	uint64_t value;
	std::string expression; // SYMBOL_EXPRESSION: evaluated at each use
	bool fixed;             // set by .equiv or .eqv: may not be set again
	// SYMBOL_EXPRESSION set by =, .set, .equ or .equiv: what its names stand
	// for (an .eqv's names stand for what they are at each use, but for the
	// expressions that named it before its definition and the names of
	// other .eqv symbols, copies of it that are bound stand for it, with its
	// names as at its definition, and so does the .eqv itself where a
	// symbol set to an expression named it before; see bindNames).
	bool bound = false;
	std::vector<Binding> bindings = {};
	// SYMBOL_FORWARD: the symbol that the expressions naming it see, filled
	// in by the first definition (and in `bound`, whether the expression of
	// a symbol set by =, .set, .equ or .equiv is among them).
	Symbol* cell = nullptr; // in Assembly::boundSymbols
	// Which definition this is: each =, .set, .equ, .equiv and .eqv makes a
	// new one (0 for the rest).
	uint64_t serial = 0;
	// Set by .eqv: its compound parts (see expression.cpp) with the values
	// they kept, by where they stand in `expression` (shared by the copies).
	bool eqv = false;
	std::shared_ptr<std::vector<FrozenPart>> frozen = {};
	// Set by .eqv where statements that the reading passes over unread (an
	// instruction, data) came before and no expression it read named the
	// symbol: the assembler takes it with its names as at its definition if
	// one of them named it, as at each use if none did (see evaluate).
	bool unsure = false;
};

// Value::form.
enum ValueForm : uint8_t { FORM_CONSTANT, FORM_SYMBOL, FORM_OPERATION };

// What an expression evaluates to (expression.cpp).
enum ValueKind {
	VALUE_CONSTANT,
	VALUE_UNDEFINED, // uses a symbol that is not defined
	VALUE_ADDRESS,   // needs the assembler's addresses
	VALUE_INVALID,   // not an expression
};

struct Value {
	ValueKind kind;
	// How the expression of an .eqv was written, as far as it tells its
	// compound parts (expression.cpp): a constant, a symbol and `offset`
	// added to it, or an operation; whether it names a symbol defined again
	// since the .eqv; and where in the text the value stands.
	uint8_t form;
	bool moved;
	uint64_t number;
	uint64_t offset;
	const char* begin;
	const char* end;
	// A value that is not a constant but one symbol (or ".") and `number`
	// added to it: its name, which the assembler folds away in some
	// operations (NOPE - NOPE is 0, NOPE == 0 is false). Else empty. A view
	// into the expression's text, read only while it is evaluated.
	std::string_view term;
	std::string why;     // what makes it not a constant, for messages
	std::string warning; // the first warning the evaluation gave, or empty
};

// What the value of a symbol set to an expression rests on besides the
// symbols its names were bound to (expression.cpp): a name waiting for its
// first definition (a forward cell not filled, whose entry in the table is
// still SYMBOL_FORWARD: what it stands for changes when the cell is filled,
// when a label of its name is defined or when the entry is set where a
// condition cannot be decided), and a name looked up in the table (an
// .eqv's, or one that no binding holds), which any definition may change.
static const uint8_t DEPENDS_WAITING = 1;
static const uint8_t DEPENDS_TABLE = 2;
// And whether it names an unsure .eqv (Symbol::unsure), which the value
// comes to with the .eqv's names as at each use.
static const uint8_t DEPENDS_UNSURE = 4;

// A symbol's value as an evaluation found it, with what it rests on.
struct KnownValue {
	Value value;
	uint8_t depends;
};

// What a symbol set by =, .set, .equ or .equiv came to, kept from one
// statement to the next while what it rests on holds: the counts of the
// changes it could see when it was worked out (Assembly::waitingChanges,
// definitions, labels). Its views into texts are cleared, and its term is
// one of Assembly::keptNames.
struct KeptValue {
	KnownValue known;
	uint64_t waitingChanges;
	uint64_t definitions;
	size_t labels;
};

// What the evaluation still has open, innermost last: operators of a rank
// and above being read from left to right (with the value so far and the
// operator waiting for its right operand), unary operators waiting for
// their operand, and parentheses waiting to be closed (expression.cpp).
enum PendingKind { PENDING_OPERATORS, PENDING_UNARY, PENDING_PARENTHESIS };

struct PendingPart {
	PendingKind kind;
	int rank;        // PENDING_OPERATORS: the lowest rank taken
	bool hasLeft;    // and whether its first operand is read (in `left`)
	int op;          // the operator behind `left`, once read (expression.cpp's Operator)
	char unaryOp;    // PENDING_UNARY
	const char* begin; // PENDING_UNARY and PENDING_PARENTHESIS: where it stands
	Value left;
};

struct Assembly {
	const GasSettings& settings;
	SourceList& opened; // the run's files, which this assembly's are added to
	GasResult& result;
	uint32_t source = 0; // index of the top-level source in `opened`
	const IncludeFrame* namedIn = nullptr; // the linker script's line that names the source, if one does
	std::vector<std::string> names = {}; // what messages call files
	// The names that the line markers of a command's output gave, each with
	// its entry in `names` and where its file stands in `opened`.
	std::unordered_map<std::string, MarkedFile> markedFiles = {};
	// A deque, so that a statement taken from one frame stays in place while
	// another frame is pushed.
	std::deque<Frame> frames = {};
	std::vector<Condition> conditions = {};
	std::unordered_map<std::string, Symbol> symbols = {};
	std::string symbolKey = {}; // the name looked up last, kept for its memory
	// The symbols that bindings name (Binding): kept here, where they stay
	// in place, for as long as the assembly (bindings may name one another
	// in a ring).
	std::deque<Symbol> boundSymbols = {};
	// Labels, many and seldom looked up: their names kept in blocks, and
	// put in the index only when a lookup needs it.
	std::vector<std::unique_ptr<char[]>> labelBlocks = {};
	size_t labelBlockUsed = 0;
	std::vector<std::string_view> labels = {};
	// Their index, open-addressed (a power of two of slots, at most half of
	// them taken, each a name's hash and its place in `labels`), filled with
	// the labels defined since the last lookup when one comes.
	std::vector<LabelSlot> labelSlots = {};
	size_t labelsIndexed = 0;
	std::unordered_map<std::string, Macro, MacroNameHash> macros = {}; // by lower-case name
	// An open-addressed index of `macros` (a power of two of slots, at most
	// half of them taken), probed with a name as written: the hash of its
	// lower-case bytes, computed while they are read, and its key compared
	// in lower case, with no lowered copy made.
	std::vector<MacroSlot> macroSlots = {};
	size_t macroSlotsTaken = 0;
	// The lower-case first characters that macro names have had: a
	// statement whose name starts with another calls no macro, which most
	// (directives, instructions) are told by without a lookup.
	std::bitset<256> macroStarts = {};
	// Kept from one macro call to the next, so that a call allocates only
	// where it needs more room than the calls before it: the arguments split
	// one after another and where each ends, where each starts as written,
	// and the values put in.
	std::string argumentText = {};
	std::vector<size_t> argumentEnds = {};
	std::vector<std::string_view> argumentRests = {};
	std::vector<std::string_view> argumentValues = {};
	// The texts of expansions that ended, kept for the memory they hold.
	std::vector<std::string> spareTexts = {};
	uint64_t macroCalls = 0;                           // what \@ stands for
	// Statements assembled that did more than be passed over: a repeat pass
	// that leaves this as it found it changed nothing, and nor would the
	// passes after it.
	uint64_t effects = 0;
	bool ended = false;                                // .end was met
	// The last file name that an .incbin gave, and whether it is the base
	// ROM (result.romNames has the others).
	std::string lastRomName = {};
	bool lastRomAnswer = false;
	// Where the statement being handled stands.
	Location at = {0, 0};
	Place place = {0, 0};
	// The name of the directive whose handler runs, as written (a view into
	// its statement), for the messages that name it.
	std::string_view directive = {};
	// The last label defined in front of it on its line, if one is: a
	// .macro behind a label is named by the label (a view into the labels).
	std::string_view lineLabel = {};
	// The file name of the line marker being read (lines.cpp), kept for its
	// memory.
	std::string markerName = {};
	int evaluationDepth = 0; // symbols being evaluated for the expression at hand
	uint64_t symbolEvaluations = 0; // symbols set to expressions worked out so far
	// The symbols that stand for expressions, with what they came to while
	// the symbol that the expression at hand names is worked out: nothing
	// changes meanwhile, so each is worked out once there however often the
	// others name it. Emptied whenever the expression names the next one.
	std::unordered_map<const Symbol*, KnownValue> evaluated = {};
	// What the symbol being worked out rests on so far (DEPENDS_*).
	uint8_t depends = 0;
	// What symbols set by =, .set, .equ or .equiv came to, by
	// Symbol::serial (shared by a symbol's copies), used again while what
	// they rest on holds: a chain of them, each set to the one before, is
	// then worked out once, not anew at each link.
	std::unordered_map<uint64_t, KeptValue> kept = {};
	std::unordered_set<std::string> keptNames = {}; // the terms of kept values
	// Changes of what a name waiting for its first definition stands for
	// (see DEPENDS_WAITING), and how many entries of the table wait so.
	uint64_t waitingChanges = 0;
	size_t waitingEntries = 0;
	// What the names of the expression being evaluated stand for, where it
	// is that of a symbol set by =, .set, .equ or .equiv (else null: the
	// table's symbols).
	const std::vector<Binding>* scope = nullptr;
	// What the expressions being evaluated still have open (expression.cpp):
	// the first `pendingOpen`; the slots behind are kept for the next.
	std::vector<PendingPart> pending = {};
	size_t pendingOpen = 0;
	// The .eqv whose expression is being evaluated, if it is one.
	const Symbol* freezing = nullptr;
	// How many =, .set, .equ, .equiv and .eqv were met, and .eqv symbols
	// bound where symbols set to expressions name them (bindNames).
	uint64_t definitions = 0;
	// The names that expressions read outside symbols' expressions (those
	// of conditions, repeats, .incbin and symbols set by =, .set, .equ and
	// .equiv) named where they were not defined: the assembler takes an
	// .eqv of one of them later with its names as at its definition.
	std::unordered_set<std::string> namedUndefined = {};
	// Whether a statement that may name symbols was passed over unread.
	bool passedOver = false;
	// The symbols (by Symbol::serial) that the assembler worked out at once
	// while they were operations on symbols not defined yet, and refuses
	// since (see workedOutAtOnce).
	std::unordered_set<uint64_t> workedOut = {};
	// The symbols that the expression being read subtracts from themselves
	// (one symbol plus a number from the same plus a number), which the
	// assembler works out at once once it is read.
	std::vector<std::string> differences = {};
	// Whether unsure .eqv symbols are taken with their names as at their
	// definition (the evaluation that checks the other reading), whether
	// the expression at hand named one, and the name that led to it.
	bool unsureBound = false;
	bool unsureNamed = false;
	std::string unsureName = {};
};

// Input (input.cpp, lines.cpp).
// Pushes the file at `path`, already found (or standard input, the
// top-level source "-"), as a frame, read from `opened` where the caller
// opened it (and closed once read; `openedStat`, where given, is what fstat
// said of it, as openInput gives it), else opened here; false, with errno
// set, when it can't be read.
bool pushFile(Assembly& a, const std::string& path, FILE* opened = nullptr, bool standardInput = false,
              const SourceReader* reader = nullptr, const struct stat* openedStat = nullptr);

// Whether a file frame has more to read behind its window.
bool readsOn(const Frame& frame);
// The next statement of the innermost frame, its surrounding blanks taken
// off, in `statement`, with a.at and a.place set to where it stands. False
// at the end of that frame (which is not popped).
bool nextStatement(Assembly& a, std::string_view& statement);
// Passes over the statements of the innermost body, where one is being
// expanded and assembled, that change nothing (see Body::inert), at most
// `most` of them; returns how many.
size_t skipInertStatements(Assembly& a, size_t most);
// Whether the statement just read is followed on its line by another,
// behind a ";".
bool statementGoesOn(const Assembly& a);
// Whether the statement just read holds no byte of CHAR_LINE_STOP (false
// where that is not known): nor then do the values of a macro call or
// repeat that it makes. Inline: it is asked at every macro call.
inline bool statementPlain(const Assembly& a)
{
	const Frame& frame = a.frames.back();
	if (frame.kind == FRAME_FILE)
		return !frame.lineStops && frame.statements.empty(); // a line that is one statement as it stands
	// A statement of the body was just read.
	assert(frame.index > 0);
	return frame.valuesPlain && frame.index <= frame.body->plainText.size() &&
	       frame.body->plainText[frame.index - 1] != 0;
}
// Pops the innermost frame, starting the next pass of a repeat instead
// where one is left. False where the frame is gone.
bool endFrame(Assembly& a);
// Makes the window of the file `frame` hold the line that starts at
// frame.pos whole, up to its newline or the file's end, dropping the bytes
// before it; false when the file has nothing left. Fails for a line longer
// than the window may grow.
bool fillLine(Assembly& a, Frame& frame);
// Drops the window's bytes before `keepFrom` and reads more of the file
// behind the rest; false at its end.
bool readMore(Assembly& a, Frame& frame, size_t keepFrom);
// Whether the statement just read was preprocessed: false in a file, or a
// part of one, that #NO_APP leaves as it stands. Inline: it is asked at
// every macro call and condition.
inline bool preprocessing(const Assembly& a)
{
	return a.frames.empty() || a.frames.back().kind != FRAME_FILE || !a.frames.back().unprocessed;
}
// Closes the files of every frame still open.
void closeFrames(Assembly& a);
// Cuts the line that starts at frame.pos, whole in the window, into
// statements, taking the comments out (a /* comment may go on past the
// line, and the window is then moved on) and keeping strings and character
// constants whole, and returns where the line ends in the window. `plain`
// tells whether the line is one statement as it stands (the window is then
// as it was); otherwise its statements are in frame.statements, each ended
// by a newline. The text behind the window is a NUL, as in a std::string;
// NULs before it are ordinary bytes. `leftOpen`, where given, tells whether
// a string or a character constant is still open where the line ends;
// frame.lineStops, whether the line holds a byte of CHAR_LINE_STOP.
size_t cutLine(Assembly& a, Frame& frame, bool& plain, bool* leftOpen = nullptr);
// The operands of a preprocessed statement as the assembler's
// preprocessing leaves them: a character constant outside double quotes (a
// quote and a character, or a quote and an escape, with a closing quote or
// not) becomes the character's code in decimal, and the blanks behind it
// go, so that 'ab is 97b, 'a 'b is 9798 and '\n is 10. A quote at the end
// of the line takes its newline (10) and the next statement in, which is
// then not assembled on its own.
std::string codesOfCharacters(Assembly& a, std::string_view rest);
// Where `path` is found as the assembler looks for .incbin files (the
// lookup of .include, openIncluded with INCLUDE_ASSEMBLER); `st` gets what
// fstat says of it. False if nowhere.
bool findInput(const Assembly& a, const std::string& path, std::string& found, struct stat& st);

// Messages (messages.cpp): "FILE:LINE: what" for the current statement,
// followed by the calls that led to it.
[[noreturn]] void gasFail(const Assembly& a, const char* format, ...) ROMTOOLS_PRINTF(2, 3);
[[noreturn]] void gasFailAt(const Assembly& a, Location at, const char* format, ...) ROMTOOLS_PRINTF(3, 4);
// A warning on a base-ROM statement: printed, and the end of the run where
// warnings are fatal.
void gasWarn(const Assembly& a, const char* format, ...) ROMTOOLS_PRINTF(2, 3);
// An .include of `file` that opened nowhere: `error`, met at `tried`; the
// includes that led to it, where it was looked for and where it lies.
[[noreturn]] void gasFailOpenInclude(const Assembly& a, const std::string& file, const std::string& tried, int error);
// An .incbin whose SKIP or COUNT does not fit the base ROM; with `known`,
// the span they make and the base ROM's size follow.
[[noreturn]] void gasFailPastEnd(const Assembly& a, uint64_t skip, uint64_t count, bool known);

// Statements (statement.cpp).
std::string lowerCase(std::string_view text);
// Inline: it is called several times on every statement.
inline std::string_view trimBlanks(std::string_view text)
{
	size_t start = 0, end = text.size();
	while (start < end && isTrimmed(text[start]))
		start++;
	while (end > start && isTrimmed(text[end - 1]))
		end--;
	return text.substr(start, end - start);
}
// The first word of the statement (a directive, macro or instruction name)
// and, in `rest`, what follows it with blanks in front taken off.
std::string_view statementName(std::string_view statement, std::string_view& rest);
// The same behind the labels in front, which are defined if `defineLabels`.
std::string_view statementName(Assembly& a, std::string_view statement, bool defineLabels, std::string_view& rest);
// `name` in lower case, in `buffer`; empty for a name too long to be a
// directive's.
static const size_t NAME_BUFFER = 32;
std::string_view lowerCaseName(std::string_view name, char (&buffer)[NAME_BUFFER]);
// Reads a string in double quotes, with its escapes, from the front of
// `text`; false where `text` does not start with one.
bool readString(std::string_view& text, std::string& value);

// Handles one statement, assembled or in a part that is not (directives.cpp).
void assembleStatement(Assembly& a, std::string_view statement);
// Whether `name` is one of the assembler's directives, by any of its names.
bool isDirective(std::string_view name);

// Conditions (conditions.cpp). Handles the statement if `name` (in lower
// case) is a conditional directive and returns true; false otherwise.
bool conditionDirective(Assembly& a, std::string_view name, std::string_view rest);
// Whether the statements at this point are assembled. Inline: every
// statement asks.
inline bool assembling(const Assembly& a)
{
	return a.conditions.empty() || a.conditions.back().state == CONDITION_TAKEN;
}
// In a part that an undecidable condition decides: fails if the statement
// (its lower-case name and operands) could take bytes of the base ROM.
void checkUndecided(Assembly& a, std::string_view name, std::string_view lower, std::string_view rest);

// Bodies (body.cpp).
// The statements up to the `closer` that matches, `openers` nesting, into
// `body`; the closing statement is taken, what follows it on its line is
// not. `what` names the opening directive in messages.
void gatherBody(Assembly& a, std::initializer_list<const char*> openers, const char* closer, const char* what,
                Body& body);
bool containsFileDirective(const std::string& text);
// The length of the statement's name where it is a data directive that
// changes nothing the reading keeps, with a blank behind it (Body::inert);
// 0 otherwise.
uint8_t inertNameLength(std::string_view statement);
// How much text a new expansion may hold beside the open ones, not counting
// `refilled`, an open repeat whose next pass replaces its text (or null).
size_t expansionRoom(const Assembly& a, const Frame* refilled);
// Ends the run if an expansion of `size` bytes does not fit in `room`.
void checkExpansionRoom(const Assembly& a, size_t size, size_t room);
// `text` cut where "\NAME" of a parameter in `names` stands, where "\()"
// stands (taken out) and, with `calls`, where "\@" stands.
std::vector<BodyPiece> cutBody(std::string_view text, const std::vector<std::string>& names, bool calls);
// Whether a macro body whose text is cut into `pieces` is quiet (see
// Macro::quiet), with the parameters that start operands into `leading`.
bool quietBody(const Body& body, const std::vector<BodyPiece>& pieces, std::vector<size_t>& leading);
// How long the text cut into `pieces` is with the values put in (as
// substitute puts them).
size_t substitutedSize(const std::vector<BodyPiece>& pieces, const std::string_view* values, uint64_t calls);
// Ends the run where an expansion of `size` bytes would not fit beside the
// open ones or would nest too deep, as opening one would.
void checkQuietExpansion(const Assembly& a, size_t size);
// Into `out`: `text`, cut into `pieces`, with the values put in, parameter
// i's `values[i]` and the number `calls` in decimal for "\@"; the run ends
// if that takes more than `room` bytes.
void substitute(const Assembly& a, std::string_view text, const std::vector<BodyPiece>& pieces,
                const std::string_view* values, uint64_t calls, size_t room, std::string& out);
// An empty string for an expansion's text, with the memory of one that ended.
std::string spareText(Assembly& a);
// Keeps the text of an expansion that ends for spareText.
void keepSpareText(Assembly& a, std::string& text);
// Pushes a macro call or repeat that the current statement starts.
void pushExpansion(Assembly& a, Frame&& frame);
// The same for a frame made in place: an empty one pushed, to be filled.
Frame& openExpansion(Assembly& a);

// Expansions cut again (recut.cpp).
// Whether a value put into the text cut into `pieces` holds what can change
// how the text is cut into statements (a ";", a comment, a quote, a
// backslash, a "#" at a statement's start), where the expansion must be
// cut anew (cutExpansion).
bool valuesChangeCut(std::string_view text, const std::vector<BodyPiece>& pieces, const std::string_view* values);
// Whether `text` holds a byte of CHAR_LINE_STOP: without one, a value
// changes the cut only where the body puts it at risk (Body::putsAtRisk).
bool holdsLineStop(std::string_view text);
// Fill in body.putsAtRisk and body.plainText, once body.pieces are cut.
void notePutsAtRisk(Body& body);
void notePlainText(Body& body);
// Whether the values of the expansion about to be made of `body` may change
// how it is cut, and must be looked at (valuesChangeCut): `plain` tells
// whether they hold no byte of CHAR_LINE_STOP.
inline bool valuesMayChangeCut(const Body& body, bool plain)
{
	return !plain || body.putsAtRisk;
}
// Cuts `text`, the statements of `written` with values put in, anew as the
// assembler cuts an expansion: its statements joined into the lines they
// were written on, and these cut as a file's lines are (comments taken
// out, ";" between statements). Leaves the new statements in `text` and
// returns the body that tells where each stands; fails where the cut
// cannot be followed.
std::shared_ptr<const Body> cutExpansion(Assembly& a, const std::shared_ptr<const Body>& written, std::string& text);
// Arguments (arguments.cpp).
// Splits macro arguments as the assembler does: at commas, and at blanks
// between two words (blanks next to an operator join); strings in quotes
// lose their quotes. `rests`, where given, gets the text from each argument
// on, as views into `text`.
std::vector<std::string> splitArguments(std::string_view text, std::vector<std::string_view>* rests);
// The same into `out`, the arguments one after another from its start, with
// where each ends in `ends` (`out` may hold more behind the last: the room
// it keeps for the next call); true where the text holds a character
// constant outside strings.
bool splitArguments(std::string_view text, std::string& out, std::vector<size_t>& ends,
                    std::vector<std::string_view>* rests);
// The text of a vararg parameter: the arguments as written from there on,
// without the blanks behind commas.
std::string restAsWritten(std::string_view text);

// Macros (macros.cpp) and repeats (repeats.cpp).
void defineMacro(Assembly& a, std::string_view rest);
void purgeMacro(Assembly& a, std::string_view rest);
void exitMacro(Assembly& a);
// Whether the body of the innermost macro call or repeat open (what .exitm
// would end) holds an .incbin or .include (false outside them).
bool innermostMacroTakesFiles(const Assembly& a);
const Macro* findMacro(Assembly& a, std::string_view name);
void callMacro(Assembly& a, const Macro& macro, std::string_view arguments);
// Whether a call of `macro` with `arguments` may take files: its body, with
// the values put in, holds an .incbin or .include, or calls a macro whose
// call may (followed `depth` calls deep so far).
bool callTakesFiles(Assembly& a, const Macro& macro, std::string_view arguments, int depth = 0);
// .rept, .irp, .irpc (`kind` is the directive's name without its dot).
void startRepeat(Assembly& a, std::string_view kind, std::string_view rest);
// The next pass of the repeat `frame` (open on top of the frames, or about
// to be pushed), its values put in.
void fillRepeatPass(Assembly& a, Frame& frame);

// Symbols (symbols.cpp).
void defineLabel(Assembly& a, std::string_view name);
// .set, .equ, "=": `name` set to the value of `expression`.
void setSymbol(Assembly& a, std::string_view name, std::string_view expression, bool once, bool lazy);
void defineFromCommandLine(Assembly& a, const std::string& definition);
// The symbol `name`, a label or set; null where it is not defined.
const Symbol* findSymbol(Assembly& a, std::string_view name);
// Whether `name` was defined as a label.
bool isLabel(Assembly& a, std::string_view name);
// `name` set where a condition that cannot be decided decides, as `why` says.
void setUndecided(Assembly& a, std::string_view name, std::string why);
// The symbol that `name` stands for in the expression being evaluated
// (a.scope); null where it is not defined.
const Symbol* scopedSymbol(Assembly& a, std::string_view name);

// Expressions (expression.cpp).
Value constantValue(uint64_t number);
Value notConstantValue(ValueKind kind, std::string why);
// The number or character constant at the front of `text` (numbers.cpp),
// `text` moved past it.
Value numberValue(std::string_view& text);
Value characterValue(std::string_view& text);
// Evaluates the expression at the front of `text` and moves `text` past it.
Value evaluate(Assembly& a, std::string_view& text);
// Evaluates all of `text`: what follows the expression makes it invalid.
Value evaluateAll(Assembly& a, std::string_view text);
// The symbol names that the expression `text` holds, in order, repeats
// included (numbers and character constants passed over as the evaluation
// reads them).
std::vector<std::string_view> expressionNames(std::string_view text);
// Where `value`, what the expression of a symbol set by =, .set, .equ or
// .equiv came to, is one symbol (plus a number) that is set to an
// operation on symbols not defined yet, which the assembler then works out
// at once and refuses from then on (as it does where an expression read
// outside symbols' expressions subtracts such a symbol from itself): that
// symbol's name (a view into `expression`). Else empty.
std::string_view workedOutAtOnce(Assembly& a, std::string_view expression, const Value& value);
// The symbols that `expression`, an .eqv's, subtracts from themselves where
// it is defined, worked out at once as the assembler does (workedOutAtOnce).
void workOutDifferencesIn(Assembly& a, std::string_view expression);
// The value of a constant expression, its warning given; fails with a
// message naming what it needs otherwise.
uint64_t requireConstant(Assembly& a, const Value& value);
// What keeps a value that is not a constant from being one, as a message.
std::string notConstantMessage(const Value& value);

// Symbol values (symbol_values.cpp).
// The value of the symbol `name` where the expression being evaluated names
// it (a.scope says what its names stand for), as an .eqv's compound parts
// see it.
Value symbolValue(Assembly& a, std::string_view name);
// What the .eqv `eqv` comes to now where an expression names it, and in
// `operation` whether it is an operation (more than a constant, or a
// symbol and a number added to it).
Value eqvValueNow(Assembly& a, const Symbol& eqv, bool& operation);

// Files (files.cpp).
// Whether `file`, as an .incbin names it and looked up as the assembler
// looks it up, is the base ROM.
bool namesBaseRom(Assembly& a, const std::string& file);
void includeBinary(Assembly& a, std::string_view rest);
void includeSource(Assembly& a, std::string_view rest);

#endif
