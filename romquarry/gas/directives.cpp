// What an assembled statement does: the directives that matter for which
// bytes are taken, macro calls, and assignments. Everything else is passed
// over.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "romquarry/gas/assembly.h"

// A label may be set again only by .thumb_set.
static void setUnlessLabel(Assembly& a, std::string_view name, std::string_view expression, bool once, bool lazy)
{
	if (isLabel(a, name))
		gasFail(a, GAS_ALREADY_DEFINED, std::string(name).c_str());
	setSymbol(a, name, expression, once, lazy);
}

// ".set NAME, EXPRESSION" and its relatives.
static void assignment(Assembly& a, std::string_view rest, bool once, bool lazy, bool labels = false)
{
	size_t comma = rest.find(',');
	std::string_view name = trimBlanks(rest.substr(0, comma));
	if (comma == std::string_view::npos || name.empty())
		gasFail(a, GAS_EXPECTED_SYMBOL_AND_COMMA);
	std::string_view expression = trimBlanks(rest.substr(comma + 1));
	if (labels)
		setSymbol(a, name, expression, once, lazy);
	else
		setUnlessLabel(a, name, expression, once, lazy);
}

static void doSet(Assembly& a, std::string_view rest) { assignment(a, rest, false, false); }
static void doThumbSet(Assembly& a, std::string_view rest) { assignment(a, rest, false, false, true); }
static void doEquiv(Assembly& a, std::string_view rest) { assignment(a, rest, true, false); }
static void doEqv(Assembly& a, std::string_view rest) { assignment(a, rest, false, true); }
static void doEnd(Assembly& a, std::string_view) { a.ended = true; }
static void doExitm(Assembly& a, std::string_view) { exitMacro(a); }
static void doRept(Assembly& a, std::string_view rest) { startRepeat(a, "rept", rest); }
static void doIrp(Assembly& a, std::string_view rest) { startRepeat(a, "irp", rest); }
static void doIrpc(Assembly& a, std::string_view rest) { startRepeat(a, "irpc", rest); }

static void doAltmacro(Assembly& a, std::string_view)
{
	gasFail(a, GAS_ALTMACRO);
}

// The directives with which a source stops its own assembly.
static void doErr(Assembly& a, std::string_view) { gasFail(a, GAS_ERR_ENCOUNTERED); }
static void doAbort(Assembly& a, std::string_view) { gasFail(a, GAS_ABORT); }

static void doError(Assembly& a, std::string_view rest)
{
	std::string text;
	if (readString(rest, text))
		gasFail(a, GAS_ERROR_TEXT, text.c_str());
	gasFail(a, GAS_ERROR_INVOKED);
}

// What the assembler only warns about: fatal where warnings are.
static void doWarning(Assembly& a, std::string_view rest)
{
	std::string text;
	if (readString(rest, text))
		gasWarn(a, GAS_WARNING_TEXT, text.c_str());
	else
		gasWarn(a, GAS_WARNING_INVOKED);
}

static void doEndm(Assembly& a, std::string_view) { gasWarn(a, GAS_STRAY_ENDM); }
static void doEndr(Assembly& a, std::string_view) { gasWarn(a, GAS_STRAY_ENDR); }

// .fail N: an error below 500, a warning from there on.
static void doFail(Assembly& a, std::string_view rest)
{
	int64_t value = int64_t(requireConstant(a, evaluateAll(a, rest)));
	if (value < 500)
		gasFail(a, GAS_FAIL, (long long)value);
	gasWarn(a, GAS_FAIL, (long long)value);
}

// .mri 0 keeps the syntax as it is; any other value switches to one that
// this reading does not follow.
static void doMri(Assembly& a, std::string_view rest)
{
	if (requireConstant(a, evaluateAll(a, rest)) != 0)
		gasFail(a, GAS_MRI);
}

// A byte-order mark with the dot of a directive's name behind it.
static const std::string_view BYTE_ORDER_MARK_DOT = "\xef\xbb\xbf.";

struct Directive {
	std::string_view name; // lower case, in sorted order
	void (*handle)(Assembly&, std::string_view);
	// Whether the directive itself changes what the reading keeps; a repeat
	// only starts statements, which count for themselves.
	bool changes;
};

// Every directive the assembler knows for this target, by every name it
// has; those without a handler take no part in the reading and are passed
// over. A name that starts with '.' and is not here is a macro's or unknown.
static constexpr Directive DIRECTIVES[] = {
	{".2byte", nullptr, false}, {".4byte", nullptr, false}, {".8byte", nullptr, false},
	{".abort", doAbort, true}, {".align", nullptr, false}, {".altmacro", doAltmacro, true},
	{".arch", nullptr, false}, {".arch_extension", nullptr, false}, {".arm", nullptr, false},
	{".ascii", nullptr, false}, {".asciz", nullptr, false}, {".asmfunc", nullptr, false},
	{".attach_to_group", nullptr, false}, {".balign", nullptr, false}, {".balignl", nullptr, false},
	{".balignw", nullptr, false}, {".bfloat16", nullptr, false}, {".bss", nullptr, false},
	{".bundle_align_mode", nullptr, false}, {".bundle_lock", nullptr, false},
	{".bundle_unlock", nullptr, false}, {".byte", nullptr, false}, {".cantunwind", nullptr, false},
	{".cfi_adjust_cfa_offset", nullptr, false}, {".cfi_def_cfa", nullptr, false},
	{".cfi_def_cfa_offset", nullptr, false}, {".cfi_def_cfa_register", nullptr, false},
	{".cfi_endproc", nullptr, false}, {".cfi_escape", nullptr, false}, {".cfi_fde_data", nullptr, false},
	{".cfi_inline_lsda", nullptr, false}, {".cfi_label", nullptr, false}, {".cfi_lsda", nullptr, false},
	{".cfi_negate_ra_state", nullptr, false}, {".cfi_offset", nullptr, false},
	{".cfi_personality", nullptr, false}, {".cfi_personality_id", nullptr, false},
	{".cfi_register", nullptr, false}, {".cfi_rel_offset", nullptr, false},
	{".cfi_remember_state", nullptr, false}, {".cfi_restore", nullptr, false},
	{".cfi_restore_state", nullptr, false}, {".cfi_return_column", nullptr, false},
	{".cfi_same_value", nullptr, false}, {".cfi_sections", nullptr, false},
	{".cfi_signal_frame", nullptr, false}, {".cfi_startproc", nullptr, false},
	{".cfi_undefined", nullptr, false}, {".cfi_val_encoded_addr", nullptr, false},
	{".cfi_val_offset", nullptr, false}, {".cfi_window_save", nullptr, false}, {".code", nullptr, false},
	{".comm", nullptr, false}, {".common", nullptr, false}, {".common.s", nullptr, false},
	{".cpu", nullptr, false}, {".data", nullptr, false}, {".dc", nullptr, false},
	{".dc.a", nullptr, false}, {".dc.b", nullptr, false}, {".dc.d", nullptr, false},
	{".dc.l", nullptr, false}, {".dc.s", nullptr, false}, {".dc.w", nullptr, false},
	{".dc.x", nullptr, false}, {".dcb", nullptr, false}, {".dcb.b", nullptr, false},
	{".dcb.d", nullptr, false}, {".dcb.l", nullptr, false}, {".dcb.s", nullptr, false},
	{".dcb.w", nullptr, false}, {".dcb.x", nullptr, false}, {".debug", nullptr, false},
	{".def", nullptr, false}, {".dn", nullptr, false}, {".double", nullptr, false},
	{".ds", nullptr, false}, {".ds.b", nullptr, false}, {".ds.d", nullptr, false},
	{".ds.l", nullptr, false}, {".ds.p", nullptr, false}, {".ds.s", nullptr, false},
	{".ds.w", nullptr, false}, {".ds.x", nullptr, false}, {".eabi_attribute", nullptr, false},
	{".eject", nullptr, false}, {".else", nullptr, false}, {".elsec", nullptr, false},
	{".elseif", nullptr, false}, {".end", doEnd, true}, {".endasmfunc", nullptr, false},
	{".endc", nullptr, false}, {".endfunc", nullptr, false}, {".endif", nullptr, false},
	{".endm", doEndm, true}, {".endr", doEndr, true}, {".equ", doSet, true}, {".equiv", doEquiv, true},
	{".eqv", doEqv, true}, {".err", doErr, true}, {".error", doError, true}, {".even", nullptr, false},
	{".exitm", doExitm, true}, {".extend", nullptr, false}, {".extern", nullptr, false},
	{".fail", doFail, true}, {".file", nullptr, false}, {".fill", nullptr, false},
	{".float", nullptr, false}, {".float16", nullptr, false}, {".float16_format", nullptr, false},
	{".fnend", nullptr, false}, {".fnstart", nullptr, false}, {".force_thumb", nullptr, false},
	{".format", nullptr, false}, {".fpu", nullptr, false}, {".func", nullptr, false},
	{".global", nullptr, false}, {".globl", nullptr, false}, {".gnu_attribute", nullptr, false},
	{".handlerdata", nullptr, false}, {".hidden", nullptr, false}, {".hword", nullptr, false},
	{".ident", nullptr, false}, {".if", nullptr, false}, {".ifb", nullptr, false},
	{".ifc", nullptr, false}, {".ifdef", nullptr, false}, {".ifeq", nullptr, false},
	{".ifeqs", nullptr, false}, {".ifge", nullptr, false}, {".ifgt", nullptr, false},
	{".ifle", nullptr, false}, {".iflt", nullptr, false}, {".ifnb", nullptr, false},
	{".ifnc", nullptr, false}, {".ifndef", nullptr, false}, {".ifne", nullptr, false},
	{".ifnes", nullptr, false}, {".ifnotdef", nullptr, false}, {".incbin", includeBinary, true},
	{".include", includeSource, true}, {".inst", nullptr, false}, {".inst.n", nullptr, false},
	{".inst.w", nullptr, false}, {".int", nullptr, false}, {".internal", nullptr, false},
	{".irep", doIrp, false}, {".irepc", doIrpc, false}, {".irp", doIrp, false}, {".irpc", doIrpc, false},
	{".lcomm", nullptr, false}, {".ldouble", nullptr, false}, {".lflags", nullptr, false},
	{".line", nullptr, false}, {".linefile", nullptr, false}, {".linkonce", nullptr, false},
	{".list", nullptr, false}, {".llen", nullptr, false}, {".loc", nullptr, false},
	{".loc_mark_labels", nullptr, false}, {".local", nullptr, false}, {".long", nullptr, false},
	{".lsym", doEquiv, true}, {".ltorg", nullptr, false}, {".macro", defineMacro, true},
	{".mexit", doExitm, true}, {".movsp", nullptr, false}, {".mri", doMri, true},
	{".name", nullptr, false}, {".noaltmacro", nullptr, false}, {".noformat", nullptr, false},
	{".nolist", nullptr, false}, {".nop", nullptr, false}, {".nopage", nullptr, false},
	{".nops", nullptr, false}, {".object_arch", nullptr, false}, {".octa", nullptr, false},
	{".offset", nullptr, false}, {".org", nullptr, false}, {".p2align", nullptr, false},
	{".p2alignl", nullptr, false}, {".p2alignw", nullptr, false}, {".packed", nullptr, false},
	{".pacspval", nullptr, false}, {".pad", nullptr, false}, {".page", nullptr, false},
	{".personality", nullptr, false}, {".personalityindex", nullptr, false}, {".plen", nullptr, false},
	{".pool", nullptr, false}, {".popsection", nullptr, false}, {".previous", nullptr, false},
	{".print", nullptr, false}, {".protected", nullptr, false}, {".psize", nullptr, false},
	{".purgem", purgeMacro, true}, {".pushsection", nullptr, false}, {".qn", nullptr, false},
	{".quad", nullptr, false}, {".ref", nullptr, false}, {".rel31", nullptr, false},
	{".reloc", nullptr, false}, {".rep", doRept, false}, {".rept", doRept, false},
	{".req", nullptr, false}, {".rva", nullptr, false}, {".save", nullptr, false},
	{".sbttl", nullptr, false}, {".sect", nullptr, false}, {".sect.s", nullptr, false},
	{".section", nullptr, false}, {".section.s", nullptr, false}, {".set", doSet, true},
	{".setfp", nullptr, false}, {".short", nullptr, false}, {".single", nullptr, false},
	{".size", nullptr, false}, {".skip", nullptr, false}, {".sleb128", nullptr, false},
	{".space", nullptr, false}, {".spc", nullptr, false}, {".stabd", nullptr, false},
	{".stabn", nullptr, false}, {".stabs", nullptr, false}, {".string", nullptr, false},
	{".string16", nullptr, false}, {".string32", nullptr, false}, {".string64", nullptr, false},
	{".string8", nullptr, false}, {".struct", nullptr, false}, {".subsection", nullptr, false},
	{".symver", nullptr, false}, {".syntax", nullptr, false}, {".text", nullptr, false},
	{".thumb", nullptr, false}, {".thumb_func", nullptr, false}, {".thumb_set", doThumbSet, true},
	{".title", nullptr, false}, {".tls_common", nullptr, false}, {".tlsdescseq", nullptr, false},
	{".ttl", nullptr, false}, {".type", nullptr, false}, {".uleb128", nullptr, false},
	{".unreq", nullptr, false}, {".unwind_raw", nullptr, false}, {".version", nullptr, false},
	{".vsave", nullptr, false}, {".vtable_entry", nullptr, false}, {".vtable_inherit", nullptr, false},
	{".warning", doWarning, true}, {".weak", nullptr, false}, {".weakref", nullptr, false},
	{".word", nullptr, false}, {".xcom", nullptr, false}, {".xdef", nullptr, false},
	{".xref", nullptr, false}, {".xstabs", nullptr, false}, {".zero", nullptr, false},
};

// The directives by a hash of their lower-case names, so that a lookup,
// found or not, costs one hash and at most a compare or two however long the
// table grows: open addressing, each name in the first free slot from its
// hash on, the slots holding an index into DIRECTIVES plus one (0: free).
static const size_t DIRECTIVE_SLOTS = 1024; // a power of two
static_assert(std::size(DIRECTIVES) * 2 <= DIRECTIVE_SLOTS, "the directive index stays sparse");

// Its length and three of its characters: no loop over the name, and names
// of directives differ there enough to spread them.
static constexpr size_t directiveHash(std::string_view name)
{
	size_t n = name.size();
	if (n < 2)
		return n;
	size_t h = n * 0x9e5 + uint8_t(name[1]) * 0x3b + uint8_t(name[n / 2]) * 0x11 + uint8_t(name[n - 1]);
	return (h ^ (h >> 10)) & (DIRECTIVE_SLOTS - 1);
}

struct DirectiveIndex {
	uint16_t slots[DIRECTIVE_SLOTS];
};

static constexpr DirectiveIndex indexDirectives()
{
	DirectiveIndex index{};
	for (size_t i = 0; i < std::size(DIRECTIVES); i++) {
		size_t slot = directiveHash(DIRECTIVES[i].name);
		while (index.slots[slot] != 0)
			slot = (slot + 1) & (DIRECTIVE_SLOTS - 1);
		index.slots[slot] = uint16_t(i + 1);
	}
	return index;
}

static constexpr DirectiveIndex DIRECTIVE_INDEX = indexDirectives();

// Compared here rather than by a call of memcmp: names are short, and most
// statements' names are found.
static constexpr bool sameName(std::string_view x, std::string_view y)
{
	if (x.size() != y.size())
		return false;
	for (size_t i = 0; i < x.size(); i++) {
		if (x[i] != y[i])
			return false;
	}
	return true;
}

static constexpr const Directive* findDirective(std::string_view lower)
{
	for (size_t slot = directiveHash(lower);; slot = (slot + 1) & (DIRECTIVE_SLOTS - 1)) {
		uint16_t entry = DIRECTIVE_INDEX.slots[slot];
		if (entry == 0)
			return nullptr;
		const Directive& d = DIRECTIVES[entry - 1];
		if (sameName(d.name, lower))
			return &d;
	}
}

// Each name of the table finds its own entry.
static constexpr bool everyDirectiveFound()
{
	for (const Directive& d : DIRECTIVES) {
		if (findDirective(d.name) != &d)
			return false;
	}
	return true;
}
static_assert(everyDirectiveFound(), "the directive index finds every directive");

bool isDirective(std::string_view name)
{
	char buffer[NAME_BUFFER];
	std::string_view lower = lowerCaseName(name, buffer);
	return !lower.empty() && findDirective(lower);
}

// The assembler names an unknown directive in lower case.
[[noreturn]] static void unknownDirective(const Assembly& a, std::string_view name)
{
	std::string lower = lowerCase(name);
	gasFail(a, GAS_UNKNOWN_DIRECTIVE, int(lower.size()), lower.data());
}

// Whether `name` starts as the conditional directives' names do, which the
// assembler looks at even where it skips statements.
static bool startsAsConditional(std::string_view name)
{
	// Each of the prefixes starts with the dot: most names are told by it.
	if (name.empty() || name[0] != '.')
		return false;
	char buffer[NAME_BUFFER];
	std::string_view lower = lowerCaseName(name.substr(0, 6), buffer);
	auto starts = [&](std::string_view prefix) { return lower.substr(0, prefix.size()) == prefix; };
	return starts(".if") || starts(".else") || starts(".endif") || starts(".endc");
}

// The data directives that fill strings and tables, which most statements
// of such files are: the directive table passes them over.
static constexpr std::string_view DATA_DIRECTIVES[] = {
    ".string", ".byte", ".2byte", ".4byte", ".hword", ".word", ".ascii", ".asciz",
};

static constexpr bool dataDirectivesPassedOver()
{
	for (std::string_view name : DATA_DIRECTIVES) {
		const Directive* d = findDirective(name);
		if (!d || d->handle)
			return false;
	}
	return true;
}
static_assert(dataDirectivesPassedOver(), "the data directives are passed over by the directive table");

// The second bytes of those names: most other directives are told by it.
struct DataSeconds {
	bool is[256];
};
static constexpr DataSeconds makeDataSeconds()
{
	DataSeconds t{};
	for (std::string_view name : DATA_DIRECTIVES)
		t.is[uint8_t(name[1])] = true;
	return t;
}
static constexpr DataSeconds DATA_SECONDS = makeDataSeconds();

// Whether the statement is one of those, written in lower case with a blank
// behind the name, whose operands start with neither a colon (which would
// make the name a label's) nor an equals sign (an assignment): read whole,
// it would be found in the table and passed over, defining no label.
static bool plainDataStatement(std::string_view statement)
{
	if (statement.size() < 6 || statement[0] != '.' || !DATA_SECONDS.is[uint8_t(statement[1])])
		return false;
	size_t n = 0;
	for (std::string_view name : DATA_DIRECTIVES) {
		if (name[1] == statement[1] && statement.size() > name.size() &&
		    statement.compare(0, name.size(), name) == 0 && isBlank(statement[name.size()])) {
			n = name.size();
			break;
		}
	}
	if (n == 0)
		return false;
	while (n < statement.size() && isTrimmed(statement[n]))
		n++;
	return n < statement.size() && statement[n] != ':' && statement[n] != '=';
}

// Assembles one statement; false where it was passed over and so changed
// nothing that the reading keeps.
static bool perform(Assembly& a, std::string_view statement)
{
	bool active = assembling(a);
	if (active && plainDataStatement(statement)) {
		a.passedOver = true;
		return false;
	}
	// A byte-order mark is read as part of the first name of a file: a
	// directive behind one is an instruction the assembler does not know.
	// Its first byte first: a compare of four costs a call on every statement.
	if (active && !statement.empty() && statement[0] == BYTE_ORDER_MARK_DOT[0] &&
	    statement.compare(0, 4, BYTE_ORDER_MARK_DOT) == 0) {
		std::string_view operands;
		std::string_view directive = statementName(statement.substr(3), operands);
		gasFail(a, GAS_BYTE_ORDER_MARK, int(directive.size()), directive.data());
	}
	std::string_view rest;
	size_t labels = a.labels.size();
	std::string_view name = statementName(a, statement, active, rest);
	if (name.empty())
		return a.labels.size() != labels;
	char buffer[NAME_BUFFER];
	// Only what is compared with directives' names is needed in lower
	// case: a name without the dot matches none of them, lowered or not.
	std::string_view lower = name[0] == '.' ? lowerCaseName(name, buffer) : std::string_view();
	if (!active && name.data() != statement.data()) {
		// While it skips, the assembler passes over a line that starts with
		// a label whole, a conditional directive behind the label too.
		if (a.conditions.back().state == CONDITION_UNKNOWN) {
			if (startsAsConditional(name))
				gasFailAt(a, a.conditions.back().where, GAS_CONDITION_DECIDES, GAS_DECIDES_LABELLED_CONDITION,
				          a.names[a.at.name].c_str(), a.at.line, a.conditions.back().why.c_str());
			checkUndecided(a, name, lower, rest);
			a.passedOver = true; // the assembler may assemble it
		}
		return true;
	}
	if (conditionDirective(a, lower, rest))
		return true;
	if (!active) {
		// It still reads each statement named as a conditional directive
		// is: one that is none is a macro call, expanded, or unknown.
		if (startsAsConditional(name)) {
			if (const Macro* macro = findMacro(a, name)) {
				callMacro(a, *macro, rest);
				return true;
			}
			unknownDirective(a, name);
		}
		if (a.conditions.back().state == CONDITION_UNKNOWN) {
			checkUndecided(a, name, lower, rest);
			a.passedOver = true; // the assembler may assemble it
		}
		return true;
	}
	if (!rest.empty() && rest[0] == '=') {
		bool lazy = rest.size() > 1 && rest[1] == '=';
		setUnlessLabel(a, name, trimBlanks(rest.substr(lazy ? 2 : 1)), false, lazy);
		return true;
	}
	if (name[0] == '.') {
		// The file name must stand apart from the directive's name.
		if ((lower == ".incbin" || lower == ".include") && !rest.empty() && rest.data() == name.data() + name.size())
			gasFail(a, GAS_MISSING_STRING);
		// The directive of nearly every statement that matters comes first.
		if (lower == ".incbin") {
			includeBinary(a, rest);
			return true;
		}
		if (const Directive* directive = findDirective(lower)) {
			if (!directive->handle) {
				a.passedOver = true;
				return a.labels.size() != labels;
			}
			a.directive = name;
			a.lineLabel = a.labels.size() != labels ? a.labels.back() : std::string_view();
			directive->handle(a, rest);
			return directive->changes || a.labels.size() != labels;
		}
	}
	if (const Macro* macro = findMacro(a, name)) {
		callMacro(a, *macro, rest);
		return true;
	}
	if (name[0] == '.')
		unknownDirective(a, name);
	// A byte-order mark in front of a macro's name makes the call an
	// instruction too.
	if (name[0] == BYTE_ORDER_MARK_DOT[0] && name.compare(0, 3, BYTE_ORDER_MARK_DOT.substr(0, 3)) == 0 &&
	    findMacro(a, name.substr(3)))
		gasFail(a, GAS_BYTE_ORDER_MARK, int(name.size() - 3), name.data() + 3);
	// An instruction or a directive that takes no part in the reading: it
	// did something only if it defined labels.
	a.passedOver = true;
	return a.labels.size() != labels;
}

void assembleStatement(Assembly& a, std::string_view statement)
{
	if (perform(a, statement))
		a.effects++;
}
