// Conditional assembly: the .if family, .elseif, .else, .endif.
#include <algorithm>
#include <cstring>

#include "romquarry/gas/assembly.h"

enum Outcome { OUTCOME_FALSE, OUTCOME_TRUE, OUTCOME_UNKNOWN };

// One side of .ifc as the assembler compares it: blanks around it taken
// off, and, where the file is preprocessed, each run of blanks outside
// quotes one blank.
static std::string ifcSide(std::string_view side, bool preprocessed)
{
	side = trimBlanks(side);
	if (!preprocessed)
		return std::string(side);
	std::string text;
	bool quoted = false;
	for (size_t i = 0; i < side.size(); i++) {
		char c = side[i];
		bool blank = isBlank(c);
		if (!quoted && blank && i > 0 && isBlank(side[i - 1]))
			continue;
		if (c == '"')
			quoted = !quoted;
		text += !quoted && blank ? ' ' : c;
	}
	return text;
}

// .ifc and .ifnc compare the text before the first comma with the text
// after it: the assembler does not look at quotes when it splits the two.
static Outcome ifcEqual(Assembly& a, std::string_view operands)
{
	bool preprocessed = preprocessing(a);
	std::string text = preprocessed ? codesOfCharacters(a, operands) : std::string(operands);
	std::string_view rest = text;
	size_t comma = rest.find(',');
	if (comma == std::string_view::npos)
		gasFail(a, GAS_BAD_IFC);
	bool equal = ifcSide(rest.substr(0, comma), preprocessed) == ifcSide(rest.substr(comma + 1), preprocessed);
	return equal ? OUTCOME_TRUE : OUTCOME_FALSE;
}

static Outcome ifeqsEqual(Assembly& a, std::string_view rest)
{
	std::string left, right;
	if (!readString(rest, left) || rest.empty() || rest[0] != ',')
		gasFail(a, GAS_BAD_IFEQS);
	rest = trimBlanks(rest.substr(1));
	if (!readString(rest, right))
		gasFail(a, GAS_BAD_IFEQS);
	// Nothing may follow the second string; a character constant there is
	// the first digit of its code.
	rest = trimBlanks(rest);
	if (!rest.empty())
		gasFail(a, GAS_JUNK_AT_END, preprocessing(a) ? codesOfCharacters(a, rest)[0] : rest[0]);
	return left == right ? OUTCOME_TRUE : OUTCOME_FALSE;
}

// The outcome of the condition of `name` ("if", "ifeq", ...) on `rest`; for
// an unknown one, `why` says what it needs.
static bool decide(Assembly& a, const char* name, std::string_view rest, Outcome& outcome, std::string& why)
{
	bool negate = false;
	if (!strcmp(name, "ifdef") || !strcmp(name, "ifndef") || !strcmp(name, "ifnotdef")) {
		outcome = findSymbol(a, trimBlanks(rest)) ? OUTCOME_TRUE : OUTCOME_FALSE;
		negate = name[2] == 'n';
	} else if (!strcmp(name, "ifb") || !strcmp(name, "ifnb")) {
		outcome = rest.empty() ? OUTCOME_TRUE : OUTCOME_FALSE;
		negate = name[2] == 'n';
	} else if (!strcmp(name, "ifc") || !strcmp(name, "ifnc")) {
		outcome = ifcEqual(a, rest);
		negate = name[2] == 'n';
	} else if (!strcmp(name, "ifeqs") || !strcmp(name, "ifnes")) {
		outcome = ifeqsEqual(a, rest);
		negate = name[2] == 'n';
	} else {
		static const char* const NUMERIC[] = {"if", "ifeq", "ifne", "ifgt", "ifge", "iflt", "ifle"};
		size_t which = 0;
		while (which < 7 && strcmp(name, NUMERIC[which]))
			which++;
		if (which == 7)
			return false;
		Value value = evaluateAll(a, rest);
		if (value.kind != VALUE_CONSTANT) {
			outcome = OUTCOME_UNKNOWN;
			why = notConstantMessage(value);
			return true;
		}
		int64_t v = int64_t(value.number);
		bool results[] = {v != 0, v == 0, v != 0, v > 0, v >= 0, v < 0, v <= 0};
		outcome = results[which] ? OUTCOME_TRUE : OUTCOME_FALSE;
	}
	if (negate)
		outcome = outcome == OUTCOME_TRUE ? OUTCOME_FALSE : OUTCOME_TRUE;
	return true;
}

static ConditionState stateOf(Outcome outcome)
{
	return outcome == OUTCOME_TRUE ? CONDITION_TAKEN : outcome == OUTCOME_FALSE ? CONDITION_WAITING : CONDITION_UNKNOWN;
}

static Condition& innermost(Assembly& a, const char* directive)
{
	if (a.conditions.empty())
		gasFail(a, GAS_WITHOUT_IF, directive);
	return a.conditions.back();
}

bool conditionDirective(Assembly& a, std::string_view name, std::string_view rest)
{
	// Every conditional directive starts ".if", ".el" or ".en".
	if (name.size() < 3 || name[0] != '.' || !((name[1] == 'i' && name[2] == 'f') || name[1] == 'e'))
		return false;
	std::string_view bare = name.substr(1);
	if (bare == "endif" || bare == "endc") {
		innermost(a, ".endif");
		a.conditions.pop_back();
		return true;
	}
	if (bare == "else" || bare == "elsec") {
		Condition& c = innermost(a, ".else");
		if (c.sawElse)
			gasFail(a, GAS_SECOND_ELSE);
		c.sawElse = true;
		if (c.state == CONDITION_TAKEN)
			c.state = CONDITION_DONE;
		else if (c.state == CONDITION_WAITING)
			c.state = CONDITION_TAKEN;
		return true;
	}
	if (bare == "elseif") {
		Condition& c = innermost(a, ".elseif");
		if (c.sawElse)
			gasFail(a, GAS_ELSEIF_AFTER_ELSE);
		if (c.state == CONDITION_TAKEN) {
			c.state = CONDITION_DONE;
		} else if (c.state == CONDITION_WAITING) {
			Outcome outcome;
			std::string why;
			decide(a, "if", rest, outcome, why);
			Location where = a.at;
			Condition& again = a.conditions.back();
			again.state = stateOf(outcome);
			again.where = where;
			again.why = why;
		}
		return true;
	}
	if (bare.compare(0, 2, "if") != 0)
		return false;
	static const char* const NAMES[] = {"if", "ifdef", "ifndef", "ifnotdef", "ifeq", "ifne", "ifgt", "ifge",
	                                    "iflt", "ifle", "ifc", "ifnc", "ifeqs", "ifnes", "ifb", "ifnb"};
	bool known = false;
	for (const char* n : NAMES)
		known = known || bare == n;
	// Another name (a macro's) opens no conditional.
	if (!known)
		return false;
	Condition condition{CONDITION_OUTER, a.at, false, {}};
	if (!a.conditions.empty() && a.conditions.back().state == CONDITION_UNKNOWN) {
		condition = a.conditions.back();
		condition.sawElse = false;
	} else if (assembling(a)) {
		Outcome outcome;
		decide(a, std::string(bare).c_str(), rest, outcome, condition.why);
		condition.state = stateOf(outcome);
	}
	a.conditions.push_back(std::move(condition));
	return true;
}

// The symbol that the statement sets, if it is an assignment; empty if not.
static std::string_view assigned(std::string_view name, std::string_view lower, std::string_view rest)
{
	if (!rest.empty() && rest[0] == '=')
		return name;
	if (lower == ".set" || lower == ".equ" || lower == ".equiv" || lower == ".eqv")
		return trimBlanks(rest.substr(0, rest.find(',')));
	return std::string_view();
}

void checkUndecided(Assembly& a, std::string_view name, std::string_view lower, std::string_view rest)
{
	const Condition& c = a.conditions.back();
	std::string_view symbol = assigned(name, lower, rest);
	if (!symbol.empty()) {
		// Whatever value the symbol had, it cannot be told now.
		std::string why = formatted(GAS_SET_UNDER_CONDITION, int(symbol.size()), symbol.data(),
		                            a.names[a.at.name].c_str(), a.at.line, a.names[c.where.name].c_str(), c.where.line,
		                            c.why.c_str());
		setUndecided(a, symbol, std::move(why));
		return;
	}
	const char* what = nullptr;
	if (lower == ".include") {
		what = GAS_DECIDES_INCLUDE;
	} else if (lower == ".end") {
		what = GAS_DECIDES_END;
	} else if (lower == ".exitm") {
		// What the rest of the macro's body takes is decided with it.
		if (innermostMacroTakesFiles(a))
			what = GAS_DECIDES_EXITM;
	} else if (lower == ".purgem") {
		// Whether later calls of the macro take anything is decided with it.
		const Macro* macro = findMacro(a, trimBlanks(rest));
		if (macro && macro->takesFiles)
			what = GAS_DECIDES_PURGEM;
	} else if (lower == ".irp" || lower == ".irep") {
		// Its values are put into the body's statements, which are
		// looked at here as written.
		if (containsFileDirective(std::string(rest)))
			what = GAS_DECIDES_REPEAT_VALUES;
	} else if (lower == ".incbin") {
		std::string file;
		if (!readString(rest, file) || namesBaseRom(a, file))
			what = GAS_DECIDES_INCBIN;
	} else {
		// By the name as written: `lower` is empty for a long one.
		const Macro* macro = findMacro(a, name);
		if (macro && callTakesFiles(a, *macro, rest))
			what = GAS_DECIDES_MACRO_CALL;
	}
	if (what)
		gasFailAt(a, c.where, GAS_CONDITION_DECIDES, what, a.names[a.at.name].c_str(),
		          a.at.line, c.why.c_str());
}
