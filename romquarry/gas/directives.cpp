// What an assembled statement does: the directives that matter for which
// bytes are taken, macro calls, and assignments. Everything else is passed
// over.
#include <cstdint>
#include <iterator>

#include "romquarry/gas/assembly.h"

// ".set NAME, EXPRESSION" and its relatives.
static void assignment(Assembly& a, std::string_view rest, bool once, bool lazy)
{
	size_t comma = rest.find(',');
	std::string_view name = trimBlanks(rest.substr(0, comma));
	if (comma == std::string_view::npos || name.empty())
		gasFail(a, GAS_EXPECTED_SYMBOL_AND_COMMA);
	setSymbol(a, name, trimBlanks(rest.substr(comma + 1)), once, lazy);
}

static void doSet(Assembly& a, std::string_view rest) { assignment(a, rest, false, false); }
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

struct Directive {
	std::string_view name; // lower case, in sorted order
	void (*handle)(Assembly&, std::string_view);
	// Whether the directive itself changes what the reading keeps; a repeat
	// only starts statements, which count for themselves.
	bool changes;
};

static constexpr Directive DIRECTIVES[] = {
	{".altmacro", doAltmacro, true},  {".end", doEnd, true},         {".equ", doSet, true},
	{".equiv", doEquiv, true},        {".eqv", doEqv, true},         {".exitm", doExitm, true},
	{".incbin", includeBinary, true}, {".include", includeSource, true}, {".irp", doIrp, false},
	{".irpc", doIrpc, false},         {".macro", defineMacro, true}, {".purgem", purgeMacro, true},
	{".rept", doRept, false},         {".set", doSet, true},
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

static constexpr const Directive* findDirective(std::string_view lower)
{
	for (size_t slot = directiveHash(lower);; slot = (slot + 1) & (DIRECTIVE_SLOTS - 1)) {
		uint16_t entry = DIRECTIVE_INDEX.slots[slot];
		if (entry == 0)
			return nullptr;
		const Directive& d = DIRECTIVES[entry - 1];
		if (d.name == lower)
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

// Assembles one statement; false where it was passed over and so changed
// nothing that the reading keeps.
static bool perform(Assembly& a, std::string_view statement)
{
	bool active = assembling(a);
	std::string_view rest;
	size_t labels = a.labels.size();
	std::string_view name = statementName(a, statement, active, rest);
	if (name.empty())
		return a.labels.size() != labels;
	char buffer[NAME_BUFFER];
	std::string_view lower = lowerCaseName(name, buffer);
	if (conditionDirective(a, lower, rest))
		return true;
	if (!active) {
		if (a.conditions.back().state == CONDITION_UNKNOWN)
			checkUndecided(a, name, lower, rest);
		return true;
	}
	if (!rest.empty() && rest[0] == '=') {
		bool lazy = rest.size() > 1 && rest[1] == '=';
		setSymbol(a, name, trimBlanks(rest.substr(lazy ? 2 : 1)), false, lazy);
		return true;
	}
	if (name[0] == '.') {
		// The directive of nearly every statement that matters comes first.
		if (lower == ".incbin") {
			includeBinary(a, rest);
			return true;
		}
		if (const Directive* directive = findDirective(lower)) {
			directive->handle(a, rest);
			return directive->changes || a.labels.size() != labels;
		}
	}
	if (const Macro* macro = findMacro(a, name)) {
		callMacro(a, *macro, rest);
		return true;
	}
	// An instruction or a directive that takes no part in the reading: it
	// did something only if it defined labels.
	return a.labels.size() != labels;
}

void assembleStatement(Assembly& a, std::string_view statement)
{
	if (perform(a, statement))
		a.effects++;
}
