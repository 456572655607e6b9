// Expressions and conditions for the generated projects: each renders a
// value it knows in one of the forms the assembler reads (every number
// base, character constants, symbols, every operator, precedence without
// parentheses), so the self-check against the assembler proves the forms.
#include <string>

#include "project_gen.h"

uint64_t pick(GasGenState& g, uint64_t below)
{
	return below == 0 ? 0 : g.rng() % below;
}

bool chance(GasGenState& g, unsigned percent)
{
	return pick(g, 100) < percent;
}

static std::string inBase(uint64_t value, unsigned base, const char* digits)
{
	std::string text;
	do {
		text.insert(text.begin(), digits[value % base]);
		value /= base;
	} while (value != 0);
	return text;
}

// A number in any base, or a character constant unless `compact` (in a
// macro argument a quote would open a string).
static std::string literal(GasGenState& g, int64_t value, bool compact = false)
{
	uint64_t v = uint64_t(value);
	switch (pick(g, 7)) {
	case 0:
		return "0x" + inBase(v, 16, "0123456789abcdef");
	case 1:
		return "0X" + inBase(v, 16, "0123456789ABCDEF");
	case 2:
		return v == 0 ? "0" : "0" + inBase(v, 8, "01234567");
	case 3:
		return v < 4096 ? std::string(chance(g, 50) ? "0b" : "0B") + inBase(v, 2, "01") : std::to_string(v);
	case 4:
		if (!compact && ((v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z')))
			return std::string("'") + char(v);
		return std::to_string(v);
	default:
		return std::to_string(v);
	}
}

// A literal, or a symbol with an offset.
static std::string atom(GasGenState& g, int64_t value, bool compact)
{
	if (g.symbols.empty() || chance(g, 60))
		return literal(g, value, compact);
	const GasSymbol& s = g.symbols[pick(g, g.symbols.size())];
	const char* sp = compact ? "" : " ";
	if (s.value == value)
		return s.name;
	if (s.value < value)
		return "(" + s.name + sp + "+" + sp + literal(g, value - s.value) + ")";
	return "(" + s.name + sp + "-" + sp + literal(g, s.value - value) + ")";
}

// The values the generator starts from are below this; the forms that
// need it check it, since the others make larger values inside.
static const int64_t SMALL = int64_t(1) << 40;

std::string gasExpression(GasGenState& g, int64_t v, bool compact, int depth)
{
	if (depth >= 3 || chance(g, 25))
		return atom(g, v, compact);
	const std::string sp = compact ? "" : " ";
	auto sub = [&](int64_t x) { return "(" + gasExpression(g, x, compact, depth + 1) + ")"; };
	auto op = [&](const std::string& a, const char* o, const std::string& b) { return a + sp + o + sp + b; };
	int64_t r = int64_t(pick(g, 200)) + 1;
	switch (pick(g, 16)) {
	case 0: {
		int64_t a = int64_t(pick(g, uint64_t(v) + 1));
		return op(sub(a), "+", sub(v - a));
	}
	case 1:
		return op(sub(v + r), "-", sub(r));
	case 2:
		return v % 4 == 0 ? op(sub(v / 4), "*", literal(g, 4)) : op(sub(v * 3), "/", literal(g, 3));
	case 3:
		return op(sub(v * 5 + r % 5), "/", "5");
	case 4:
		if (v >= SMALL)
			return atom(g, v, compact);
		return op(sub(v + (r + 1) * SMALL), "%", literal(g, SMALL));
	case 5:
		return v % 16 == 0 ? op(sub(v >> 4), "<<", "4") : op(sub(v << 3), ">>", "3");
	case 6: {
		int64_t part = v & int64_t(g.rng());
		return op(sub(part), "|", sub(v & ~part));
	}
	case 7:
		return op(sub(v ^ r), "^", sub(r));
	case 8: { // clears bits above a small value
		if (v >= SMALL)
			return atom(g, v, compact);
		int64_t extra = r << 41;
		return op(sub(v | extra), "&", "~" + sub(extra));
	}
	case 9: { // a ! b is a | ~b
		int64_t part = v & int64_t(g.rng());
		return op(sub(v & ~part), "!", "~" + sub(part));
	}
	case 10:
		return compact ? "-(-" + sub(v) + ")" : "- -" + sub(v);
	case 11:
		return "~~" + sub(v);
	case 12: // a true comparison is -1, a false one 0
		return op(sub(v + 1), "+", "(" + op(literal(g, r), "<", literal(g, r + 1)) + ")");
	case 13:
		return op(sub(v), "-", "(" + op(literal(g, r), chance(g, 50) ? ">" : "==", literal(g, r + 1)) + ")");
	case 14: // && and || are 1 or 0
		return op(sub(v + 1), "-",
		          "(" + (chance(g, 50) ? op(literal(g, r), "&&", literal(g, r + 1)) : op(literal(g, r), "||", "0")) + ")");
	default: { // | & ^ bind tighter than + and -: A + B & C is A + (B & C)
		int64_t b = int64_t(pick(g, 64)), c = int64_t(pick(g, 64)), t = b & c;
		if (v < t)
			return atom(g, v, compact);
		return op(op(atom(g, v - t, compact), "+", literal(g, b)), "&", literal(g, c));
	}
	}
}

// A defined --defsym value, or nullptr when none is given.
static const GasSymbol* someDefsym(GasGenState& g)
{
	return g.defsyms.empty() ? nullptr : &g.defsyms[pick(g, g.defsyms.size())];
}

std::string gasCondition(GasGenState& g, bool& truth, bool directive)
{
	const GasSymbol* d = someDefsym(g);
	if (directive && (d == nullptr || chance(g, 25))) {
		truth = g.flagDefined;
		if (chance(g, 50))
			return ".ifdef FLAG";
		truth = !truth;
		return chance(g, 50) ? ".ifndef FLAG" : ".ifnotdef FLAG";
	}
	if (d == nullptr) {
		int64_t k = int64_t(pick(g, 3));
		truth = k != 0;
		return (directive ? ".if " : "") + gasExpression(g, k, false);
	}
	int64_t k = int64_t(pick(g, 4));
	if (directive && chance(g, 40)) {
		static const char* const names[] = {".ifeq", ".ifne", ".ifgt", ".ifge", ".iflt", ".ifle"};
		unsigned which = unsigned(pick(g, 6));
		int64_t diff = d->value - k;
		bool outcomes[] = {diff == 0, diff != 0, diff > 0, diff >= 0, diff < 0, diff <= 0};
		truth = outcomes[which];
		return std::string(names[which]) + " " + d->name + " - " + std::to_string(k);
	}
	std::string text;
	switch (pick(g, 5)) {
	case 0:
		truth = d->value == k;
		text = d->name + " == " + std::to_string(k);
		break;
	case 1:
		truth = d->value != k;
		text = d->name + " != " + std::to_string(k);
		break;
	case 2:
		truth = d->value >= k;
		text = d->name + " >= " + literal(g, k);
		break;
	case 3:
		truth = (d->value & 1) != 0;
		text = d->name + " & 1";
		break;
	default: {
		const GasSymbol* e = someDefsym(g);
		truth = d->value == k || e->value < 2;
		text = "(" + d->name + " == " + std::to_string(k) + ") || (" + e->name + " < 2)";
	}
	}
	return (directive ? ".if " : "") + text;
}
