// Macros: definitions, calls, .exitm and .purgem.
#include <algorithm>
#include <cstring>

#include "romquarry/gas/assembly.h"

static char lowerCaseChar(char c)
{
	return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// A hash of a name that is the same whether the name is written in lower
// case or not: of its length and of its first and last eight bytes (or all
// of a shorter one) with bit 5 set, which folds each letter's two cases
// together (and a few other bytes with them: the keys are compared after).
static uint64_t loweredNameHash(std::string_view name)
{
	const uint64_t FOLD = 0x2020202020202020u;
	uint64_t first = 0;
	uint64_t last = 0;
	if (name.size() >= 8) {
		memcpy(&first, name.data(), 8);
		memcpy(&last, name.data() + name.size() - 8, 8);
	} else {
		memcpy(&first, name.data(), name.size());
	}
	uint64_t h = ((first | FOLD) ^ (((last | FOLD) << 29) | ((last | FOLD) >> 35)) ^ name.size()) *
	             0x9e3779b97f4a7c15u;
	return h ^ (h >> 32);
}

// Whether `name` is `key` (lower case) in either case: most names are
// written as their macros were, in lower case, and are told by one compare.
static bool sameLowered(std::string_view name, const std::string& key)
{
	if (name.size() != key.size())
		return false;
	if (name == std::string_view(key))
		return true;
	for (size_t i = 0; i < name.size(); i++)
		if (lowerCaseChar(name[i]) != key[i])
			return false;
	return true;
}

const Macro* findMacro(Assembly& a, std::string_view name)
{
	if (a.macroSlotsTaken == 0 || name.empty() || !a.macroStarts[uint8_t(lowerCaseChar(name[0]))])
		return nullptr;
	uint64_t hash = loweredNameHash(name);
	size_t mask = a.macroSlots.size() - 1;
	for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
		const MacroSlot& slot = a.macroSlots[i];
		if (!slot.macro)
			return nullptr;
		if (slot.hash == hash && sameLowered(name, *slot.key))
			return slot.macro;
	}
}

static void placeMacro(std::vector<MacroSlot>& slots, const MacroSlot& entry)
{
	size_t mask = slots.size() - 1;
	size_t i = size_t(entry.hash) & mask;
	while (slots[i].macro)
		i = (i + 1) & mask;
	slots[i] = entry;
}

// Builds the index of a.macros anew, with room for one more: after a
// macro is purged (its slot cannot simply be emptied, which would cut the
// probe runs through it) and where the index would be over half full.
static void rebuildMacroIndex(Assembly& a)
{
	size_t size = 16;
	while (size < 2 * (a.macros.size() + 1))
		size *= 2;
	a.macroSlots.assign(size, MacroSlot{0, nullptr, nullptr});
	a.macroSlotsTaken = 0;
	for (const auto& [key, macro] : a.macros) {
		placeMacro(a.macroSlots, MacroSlot{loweredNameHash(key), &key, &macro});
		a.macroSlotsTaken++;
	}
}

// Whether each line of a body's text starts with a directive's name, and
// no parameter or "\(" goes on it.
static bool namesWrittenOut(std::string_view text)
{
	while (!text.empty()) {
		size_t newline = text.find('\n');
		std::string_view line = text.substr(0, newline);
		text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
		std::string_view operands;
		std::string_view name = statementName(line, operands);
		if (line.empty())
			continue;
		if (name.empty() || name[0] != '.' || !isDirective(name) ||
		    (name.size() < line.size() && line[name.size()] == '\\'))
			return false;
	}
	return true;
}

void defineMacro(Assembly& a, std::string_view rest)
{
	Macro macro{};
	size_t n = 0;
	// Behind a label, the label is the macro's name and all of the operands
	// are its parameters.
	if (!a.lineLabel.empty()) {
		macro.name = std::string(a.lineLabel);
	} else {
		while (n < rest.size() && !isBlank(rest[n]) && rest[n] != ',')
			n++;
		macro.name = std::string(rest.substr(0, n));
	}
	if (macro.name.empty())
		gasFail(a, GAS_MACRO_WITHOUT_NAME);
	// The assembler keeps the first definition and refuses the second. A
	// macro named as a directive is not defined: the directive would win.
	if (findMacro(a, macro.name))
		gasFail(a, GAS_MACRO_DEFINED, macro.name.c_str());
	bool directive = isDirective(macro.name);
	if (directive)
		gasWarn(a, GAS_REDEFINE_DIRECTIVE, lowerCase(macro.name).c_str());
	// Parameters are split as arguments are: "NAME", "NAME:QUALIFIER",
	// "NAME=DEFAULT".
	std::string_view params = trimBlanks(rest.substr(n));
	if (!params.empty() && params[0] == ',')
		params = trimBlanks(params.substr(1));
	std::string coded; // defaults as the preprocessing leaves them
	if (preprocessing(a) && params.find('\'') != std::string_view::npos) {
		coded = codesOfCharacters(a, params);
		params = coded;
	}
	for (const std::string& param : splitArguments(params, nullptr)) {
		if (macro.vararg)
			gasFail(a, GAS_VARARG_NOT_LAST, macro.name.c_str());
		size_t k = 0;
		while (k < param.size() && isSymbolChar(param[k]))
			k++;
		if (k == 0)
			gasFail(a, GAS_BAD_PARAMETER_LIST, macro.name.c_str());
		macro.params.push_back(param.substr(0, k));
		macro.required.push_back(false);
		size_t equals = param.find('=', k);
		if (param[k] == ':') {
			std::string qualifier = param.substr(k + 1, equals == std::string::npos ? std::string::npos : equals - k - 1);
			if (qualifier == "req")
				macro.required.back() = true;
			else if (qualifier == "vararg")
				macro.vararg = true;
			else
				gasFail(a, GAS_BAD_QUALIFIER, qualifier.c_str(),
				        macro.params.back().c_str());
		} else if (k < param.size() && equals != k) {
			gasFail(a, GAS_BAD_PARAMETER_LIST, macro.name.c_str());
		}
		macro.defaults.push_back(equals == std::string::npos ? std::string() : param.substr(equals + 1));
		macro.defaultsChangeCut = macro.defaultsChangeCut || holdsLineStop(macro.defaults.back());
	}
	auto body = std::make_shared<Body>();
	gatherBody(a, {".macro"}, ".endm", ".macro", *body);
	if (directive)
		return;
	macro.takesFiles = containsFileDirective(body->text);
	macro.namesFixed = !body->unprocessed && namesWrittenOut(body->text);
	body->pieces = cutBody(body->text, macro.params, true);
	notePutsAtRisk(*body);
	notePlainText(*body);
	macro.quiet = quietBody(*body, body->pieces, macro.leading);
	macro.body = std::move(body);
	std::string key = lowerCase(macro.name);
	a.macroStarts.set(uint8_t(key[0]));
	auto [placed, added] = a.macros.insert_or_assign(key, std::move(macro));
	if (!added)
		return; // in the index already, where the map's node stays
	if (2 * (a.macroSlotsTaken + 1) > a.macroSlots.size()) {
		rebuildMacroIndex(a); // takes in the one just added
		return;
	}
	placeMacro(a.macroSlots, MacroSlot{loweredNameHash(placed->first), &placed->first, &placed->second});
	a.macroSlotsTaken++;
}

void purgeMacro(Assembly& a, std::string_view rest)
{
	if (a.macros.erase(lowerCase(trimBlanks(rest))) != 0)
		rebuildMacroIndex(a);
}

// Where the innermost macro call or repeat open stands in a.frames, or
// a.frames.size() where none is.
static size_t innermostMacro(const Assembly& a)
{
	auto macro = std::find_if(a.frames.rbegin(), a.frames.rend(), [](const Frame& f) { return f.kind != FRAME_FILE; });
	return macro == a.frames.rend() ? a.frames.size() : size_t(a.frames.rend() - macro) - 1;
}

bool innermostMacroTakesFiles(const Assembly& a)
{
	size_t macro = innermostMacro(a);
	if (macro == a.frames.size())
		return false;
	// The rest of a file included from a body is not known ahead.
	return a.frames.back().kind == FRAME_FILE || containsFileDirective(a.frames[macro].body->text);
}

// Where a macro call or repeat is open, .exitm ends the innermost frame: a
// macro's body, a repeat with all the passes still to come (the assembler
// has written them out as one text), or a file included from a body.
// Elsewhere the assembler only warns.
void exitMacro(Assembly& a)
{
	if (innermostMacro(a) == a.frames.size()) {
		gasWarn(a, GAS_EXITM_OUTSIDE);
		return;
	}
	a.conditions.resize(std::min(a.conditions.size(), a.frames.back().conditionsAtStart));
	if (a.frames.back().kind == FRAME_FILE)
		endFrame(a);
	else
		a.frames.pop_back();
}

// Arguments as the preprocessing would have left them where it is off: it
// is what joins a blank to an operator beside it, so each run of blanks
// outside quotes separates arguments, as a comma does.
static std::string separatedByBlanks(std::string_view arguments)
{
	std::string text;
	bool quoted = false;
	arguments = trimBlanks(arguments);
	for (size_t i = 0; i < arguments.size(); i++) {
		char c = arguments[i];
		if (c == '"' && (i == 0 || arguments[i - 1] != '\\'))
			quoted = !quoted;
		if (quoted || !isBlank(c)) {
			text += c;
			continue;
		}
		size_t end = i;
		while (end < arguments.size() && isBlank(arguments[end]))
			end++;
		if (arguments[end] != ',' && (text.empty() || text.back() != ','))
			text += ',';
		i = end - 1;
	}
	return text;
}

// A call of a quiet macro (see Macro::quiet) where its statements would be
// assembled and change nothing: what expanding it would check is checked,
// and it is counted, but its text is neither made nor read. False where it
// must be expanded: a limit on the statements read counts each of them.
static bool quietCall(Assembly& a, const Macro& macro, const std::string_view* values)
{
	if (a.settings.statementsMax != 0 || !assembling(a))
		return false;
	for (size_t param : macro.leading) {
		std::string_view value = values[param];
		if (value.empty() || isTrimmed(value[0]) || value[0] == ':' || value[0] == '=')
			return false;
	}
	checkQuietExpansion(a, substitutedSize(macro.body->pieces, values, a.macroCalls));
	a.macroCalls++;
	a.passedOver = true; // its statements are data
	// Where reading the last statement would have left the reading.
	if (!macro.body->shown.empty()) {
		a.at = macro.body->shown.back();
		a.place = macro.body->places.back();
	}
	return true;
}

// The values that a call of `macro` with `arguments` puts in, into
// a.argumentValues, views into a.argumentText, `rest` (a vararg
// parameter's value) and the defaults. `plain` tells, where it comes in
// true, that the arguments hold no byte of CHAR_LINE_STOP, and goes out so
// for the values. Without `coding`, character constants are left as
// written, for a look that must not read on to the next statement.
static void callValues(Assembly& a, const Macro& macro, std::string_view arguments, std::string& rest, bool& plain,
                       bool coding)
{
	std::string unprocessed;
	if (!preprocessing(a)) {
		unprocessed = separatedByBlanks(arguments);
		arguments = unprocessed;
	}
	// Where each argument starts as written: only a vararg parameter's
	// value needs it.
	std::vector<std::string_view>& rests = a.argumentRests;
	rests.clear();
	// Character constants stand for their codes where the line is
	// preprocessed: the few calls with one are split again as coded.
	std::string coded;
	if (splitArguments(arguments, a.argumentText, a.argumentEnds, macro.vararg ? &rests : nullptr) &&
	    preprocessing(a) && coding) {
		coded = codesOfCharacters(a, arguments);
		arguments = coded;
		rests.clear();
		splitArguments(arguments, a.argumentText, a.argumentEnds, macro.vararg ? &rests : nullptr);
	}
	// A parameter is set by an argument that is not empty: the others take
	// their defaults.
	std::vector<std::string_view>& values = a.argumentValues;
	values.resize(macro.params.size()); // kept from call to call: the same size, most often
	std::fill(values.begin(), values.end(), std::string_view());
	size_t position = 0;
	for (size_t i = 0, start = 0; i < a.argumentEnds.size(); start = a.argumentEnds[i++]) {
		std::string_view argument(a.argumentText.data() + start, a.argumentEnds[i] - start);
		size_t equals = argument.find('=');
		// A keyword argument's name ends at its '=': without one, none is
		// looked for.
		size_t k = 0;
		while (equals != std::string_view::npos && k < equals && isSymbolChar(argument[k]))
			k++;
		if (k > 0 && k == equals && argument.compare(equals, 2, "==") != 0) {
			auto named = std::find(macro.params.begin(), macro.params.end(), argument.substr(0, k));
			if (named == macro.params.end())
				gasFail(a, GAS_NO_SUCH_PARAMETER, std::string(argument.substr(0, k)).c_str(),
				        macro.name.c_str());
			values[size_t(named - macro.params.begin())] = argument.substr(equals + 1);
			continue;
		}
		if (position >= macro.params.size())
			gasFail(a, GAS_TOO_MANY_ARGUMENTS, macro.name.c_str());
		if (macro.vararg && position + 1 == macro.params.size()) {
			rest = restAsWritten(rests[i]);
			values[position] = rest;
			break;
		}
		values[position] = argument;
		position++;
	}
	if (!plain) {
		// The arguments' text ends where the last argument does: the room
		// behind it is kept from earlier calls.
		std::string_view split(a.argumentText.data(), a.argumentEnds.empty() ? 0 : a.argumentEnds.back());
		plain = !holdsLineStop(split) && !holdsLineStop(rest);
	}
	for (size_t i = 0; i < values.size(); i++) {
		if (!values[i].empty())
			continue;
		if (macro.required[i])
			gasFail(a, GAS_MISSING_REQUIRED, macro.params[i].c_str(),
			        macro.name.c_str());
		values[i] = macro.defaults[i];
		plain = plain && !macro.defaultsChangeCut;
	}
}

// How deep callTakesFiles follows the calls that an expansion makes: as
// deep as expansions may nest.
static const int CALLS_FOLLOWED_MAX = 101;

bool callTakesFiles(Assembly& a, const Macro& macro, std::string_view arguments, int depth)
{
	if (macro.takesFiles || depth >= CALLS_FOLLOWED_MAX)
		return true;
	// Directives written out, and values that bring no statement: the
	// expansion's statements are the body's, none of which takes a file.
	if (macro.namesFixed && !macro.defaultsChangeCut && !holdsLineStop(arguments))
		return false;
	std::string rest;
	bool plain = false;
	callValues(a, macro, arguments, rest, plain, false);
	std::string text;
	substitute(a, macro.body->text, macro.body->pieces, a.argumentValues.data(), a.macroCalls,
	           expansionRoom(a, nullptr), text);
	if (containsFileDirective(text))
		return true;
	// The macros that the expansion calls, with their arguments as put in;
	// a ";" that a value brings cuts a statement too.
	for (size_t start = 0; start < text.size();) {
		size_t end = std::min(text.find_first_of("\n;", start), text.size());
		std::string_view operands;
		std::string_view name = statementName(a, trimBlanks(std::string_view(text).substr(start, end - start)), false,
		                                      operands);
		start = end + 1;
		const Macro* inner = name.empty() ? nullptr : findMacro(a, name);
		if (inner && callTakesFiles(a, *inner, std::string(operands), depth + 1))
			return true;
	}
	return false;
}

void callMacro(Assembly& a, const Macro& macro, std::string_view arguments)
{
	bool plain = statementPlain(a); // the values then hold no byte of CHAR_LINE_STOP
	std::string rest;
	callValues(a, macro, arguments, rest, plain, true);
	std::vector<std::string_view>& values = a.argumentValues;
	bool recut = macro.body->unprocessed || (valuesMayChangeCut(*macro.body, plain) &&
	                                         valuesChangeCut(macro.body->text, macro.body->pieces, values.data()));
	if (macro.quiet && !recut && quietCall(a, macro, values.data()))
		return;
	std::string text = spareText(a);
	substitute(a, macro.body->text, macro.body->pieces, values.data(), a.macroCalls, expansionRoom(a, nullptr),
	           text);
	a.macroCalls++;
	Frame& frame = openExpansion(a);
	frame.kind = FRAME_MACRO;
	frame.text = std::move(text);
	if (recut)
		frame.body = cutExpansion(a, macro.body, frame.text);
	else
		frame.body = macro.body;
	frame.valuesPlain = plain;
}
