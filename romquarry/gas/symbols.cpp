// The symbol table: labels, symbols set to values, and symbols that stand
// for an expression evaluated at each use.
#include <algorithm>
#include <cstring>

#include "romquarry/gas/assembly.h"
#include "romquarry/scan/number.h"

// What every label stands for here: an address.
static const Symbol LABEL{SYMBOL_LABEL, 0, {}, false};

// How many bytes of label names each block holds.
static const size_t LABEL_BLOCK = 1 << 16;

// Label names differ mostly in their digits: a hash of every byte, taken
// eight at a time.
static uint64_t labelHash(std::string_view name)
{
	const uint64_t K = 0x9e3779b97f4a7c15u;
	uint64_t h = name.size() * K;
	size_t i = 0;
	for (; i + 8 <= name.size(); i += 8) {
		uint64_t word;
		memcpy(&word, name.data() + i, 8);
		h = ((h ^ word) * K);
		h ^= h >> 31;
	}
	uint64_t last = 0;
	memcpy(&last, name.data() + i, name.size() - i);
	h = (h ^ last) * K;
	return h ^ (h >> 29);
}

static void placeLabel(std::vector<LabelSlot>& slots, const LabelSlot& entry)
{
	size_t mask = slots.size() - 1;
	size_t i = size_t(entry.hash) & mask;
	while (slots[i].label != 0)
		i = (i + 1) & mask;
	slots[i] = entry;
}

// Puts the labels defined since the last lookup in the index, which grows
// to keep at most half of its slots taken.
static void indexLabels(Assembly& a)
{
	if (a.labelsIndexed == a.labels.size())
		return;
	if (2 * a.labels.size() > a.labelSlots.size()) {
		size_t size = 64;
		while (size < 2 * a.labels.size())
			size *= 2;
		std::vector<LabelSlot> slots(size, LabelSlot{0, 0});
		for (const LabelSlot& slot : a.labelSlots)
			if (slot.label != 0)
				placeLabel(slots, slot);
		a.labelSlots.swap(slots);
	}
	for (; a.labelsIndexed < a.labels.size(); a.labelsIndexed++)
		placeLabel(a.labelSlots, LabelSlot{labelHash(a.labels[a.labelsIndexed]), a.labelsIndexed + 1});
}

bool isLabel(Assembly& a, std::string_view name)
{
	indexLabels(a);
	if (a.labelSlots.empty())
		return false;
	uint64_t hash = labelHash(name);
	size_t mask = a.labelSlots.size() - 1;
	for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
		const LabelSlot& slot = a.labelSlots[i];
		if (slot.label == 0)
			return false;
		if (slot.hash == hash && a.labels[slot.label - 1] == name)
			return true;
	}
}

const Symbol* findSymbol(Assembly& a, std::string_view name)
{
	a.symbolKey.assign(name.data(), name.size());
	auto found = a.symbols.find(a.symbolKey);
	if (found != a.symbols.end() && found->second.kind != SYMBOL_FORWARD)
		return &found->second;
	return isLabel(a, name) ? &LABEL : nullptr;
}

void defineLabel(Assembly& a, std::string_view name)
{
	if (a.labelBlocks.empty() || a.labelBlockUsed + name.size() > LABEL_BLOCK) {
		a.labelBlocks.emplace_back(new char[std::max(LABEL_BLOCK, name.size())]);
		a.labelBlockUsed = 0;
	}
	char* kept = a.labelBlocks.back().get() + a.labelBlockUsed;
	std::copy(name.begin(), name.end(), kept);
	a.labelBlockUsed += name.size();
	a.labels.emplace_back(kept, name.size());
	// A name waiting for its first definition now stands for a label.
	if (a.waitingEntries != 0) {
		a.symbolKey.assign(name.data(), name.size());
		auto found = a.symbols.find(a.symbolKey);
		if (found != a.symbols.end() && found->second.kind == SYMBOL_FORWARD)
			a.waitingChanges++;
	}
}

void setUndecided(Assembly& a, std::string_view name, std::string why)
{
	Symbol& entry = a.symbols[std::string(name)];
	Symbol undecided{SYMBOL_UNDECIDED, 0, std::move(why), false};
	// Whether this is the first definition is undecided too: the
	// expressions that named the symbol before see that.
	if (entry.kind == SYMBOL_FORWARD) {
		*entry.cell = undecided;
		a.waitingEntries--;
	}
	entry = std::move(undecided);
	a.waitingChanges++;
}

const Symbol* scopedSymbol(Assembly& a, std::string_view name)
{
	if (a.scope) {
		for (const Binding& b : *a.scope) {
			// A name still waiting for its first definition has none that
			// the table's entry could give it but an undecided one or a label.
			if (b.name == name)
				return b.symbol->kind == SYMBOL_FORWARD ? findSymbol(a, name) : b.symbol;
		}
	}
	return findSymbol(a, name);
}

// How deep .eqv symbols that name one another are bound for a symbol set
// to an expression of them (bindEqv).
static const int EQV_BINDING_DEPTH_MAX = 1000;

static std::vector<Binding> bindNames(Assembly& a, std::string_view expression, bool set, std::string_view setName,
                                      int depth);

// Whether the .eqv `eqv`, which comes to `value` here and is unsure or
// names one that is (Symbol::unsure), comes to the same with those taken
// with their names as at their definitions: the same constant, or, for an
// unsure `eqv` that is none, names that all stand for what they stood for
// at its definition (an .eqv among them is not looked into). Where it
// names unsure ones, they are bound in their turn, and looked at there.
static bool sameReading(Assembly& a, const Symbol& eqv, const Value& value)
{
	bool operation;
	a.unsureBound = true;
	Value other = eqvValueNow(a, eqv, operation);
	a.unsureBound = false;
	a.evaluated.clear();
	if (value.kind == VALUE_CONSTANT || other.kind == VALUE_CONSTANT)
		return value.kind == other.kind && value.number == other.number;
	if (!eqv.unsure)
		return true;
	for (const Binding& b : eqv.bindings) {
		const Symbol* now = findSymbol(a, b.name);
		bool same = b.symbol->kind == SYMBOL_FORWARD ? now == nullptr : now && now->serial == b.symbol->serial;
		if (b.symbol->eqv || !same)
			return false;
	}
	return true;
}

// The symbol that the .eqv `eqv`, named `name`, stands for in the
// expression of the symbol `setName` set by =, .set, .equ or .equiv:
// the assembler takes the .eqv's expression with its names as they are at
// this definition, each bound as bindNames binds them (an .eqv among them
// in turn), whatever they are defined as later. One that comes to a
// constant here stays that constant. Where a symbol not defined here keeps
// it from one, and it is an operation or names an .eqv that was one when
// it was defined, the assembler works out something else at once, which
// the reading does not follow: it is refused where it is used.
static Symbol* bindEqv(Assembly& a, const Symbol& eqv, std::string_view name, std::string_view setName, int depth)
{
	bool operation;
	a.unsureNamed = eqv.unsure;
	Value value = eqvValueNow(a, eqv, operation);
	bool sure = !a.unsureNamed || sameReading(a, eqv, value);
	bool namesEqv = std::any_of(eqv.bindings.begin(), eqv.bindings.end(), [&](const Binding& b) {
		return b.symbol->eqv && b.symbol->serial < eqv.serial;
	});
	Symbol bound{SYMBOL_EXPRESSION, 0, eqv.expression, false};
	if (!sure) {
		bound = Symbol{SYMBOL_UNDECIDED, 0, formatted(GAS_EQV_NAMED_UNREAD, std::string(name).c_str()), false};
	} else if (value.kind == VALUE_CONSTANT) {
		bound = Symbol{SYMBOL_CONSTANT, value.number, {}, false};
	} else if (value.kind == VALUE_UNDEFINED && (operation || namesEqv)) {
		bound = Symbol{SYMBOL_UNDECIDED, 0,
		               formatted(GAS_EQV_BOUND_UNDEFINED, int(setName.size()), setName.data(),
		                         a.names[a.at.name].c_str(), a.at.line, int(name.size()), name.data(),
		                         value.why.c_str()),
		               false};
	} else if (depth >= EQV_BINDING_DEPTH_MAX) {
		bound = Symbol{SYMBOL_UNDECIDED, 0,
		               formatted(GAS_EQV_BOUND_TOO_DEEP, int(setName.size()), setName.data(),
		                         a.names[a.at.name].c_str(), a.at.line, EQV_BINDING_DEPTH_MAX),
		               false};
	} else {
		bound.bound = true;
		bound.bindings = bindNames(a, eqv.expression, true, setName, depth + 1);
	}
	// A definition of its own, which the kept values tell from the .eqv's.
	bound.serial = ++a.definitions;
	a.boundSymbols.push_back(std::move(bound));
	return &a.boundSymbols.back();
}

// What the names of `expression` stand for now: a copy of each symbol
// defined (a later definition makes a new one), and for each name not yet
// defined the entry that its first definition fills in. For the expression
// of a symbol set by =, .set, .equ or .equiv (`set`, named `setName`), an .eqv
// is bound as bindEqv says; elsewhere (the names of an .eqv) a copy of one
// stands for it with its names as they were at its definition, as the
// expressions that name it see it once it is bound.
static std::vector<Binding> bindNames(Assembly& a, std::string_view expression, bool set, std::string_view setName,
                                      int depth)
{
	std::vector<Binding> bindings;
	for (std::string_view name : expressionNames(expression)) {
		if (name == "." || std::any_of(bindings.begin(), bindings.end(),
		                               [&](const Binding& b) { return b.name == name; }))
			continue;
		Symbol* bound;
		auto found = a.symbols.find(std::string(name));
		if (found != a.symbols.end() && found->second.kind == SYMBOL_FORWARD) {
			bound = found->second.cell;
			found->second.bound = found->second.bound || set;
		} else if (const Symbol* symbol = scopedSymbol(a, name)) {
			if (set && symbol->eqv) {
				bound = bindEqv(a, *symbol, name, setName, depth);
			} else {
				a.boundSymbols.push_back(*symbol);
				bound = &a.boundSymbols.back();
				bound->bound = bound->bound || bound->eqv;
				bound->unsure = false;
			}
		} else {
			a.boundSymbols.push_back(Symbol{SYMBOL_FORWARD, 0, {}, false});
			bound = &a.boundSymbols.back();
			Symbol& entry = a.symbols[std::string(name)];
			entry = Symbol{SYMBOL_FORWARD, 0, {}, false};
			entry.cell = bound;
			entry.bound = set;
			a.waitingEntries++;
		}
		bindings.push_back(Binding{std::string(name), bound});
	}
	return bindings;
}

void setSymbol(Assembly& a, std::string_view name, std::string_view expression, bool once, bool lazy)
{
	std::string key(name);
	auto found = a.symbols.find(key);
	bool forward = found != a.symbols.end() && found->second.kind == SYMBOL_FORWARD;
	if (found != a.symbols.end() && !forward && (once || lazy || found->second.fixed))
		gasFail(a, GAS_ALREADY_DEFINED, key.c_str());
	Symbol* cell = forward ? found->second.cell : nullptr;
	// An .eqv of a name that a symbol set to an expression named before
	// stands, wherever it is used, for its expression with its names as
	// they are here, as the assembler takes it.
	bool namedBySet = forward && found->second.bound;
	// So does one of a name that an expression read elsewhere named before.
	if (lazy && !namedBySet && !a.namedUndefined.empty() && a.namedUndefined.count(key))
		namedBySet = true;
	Symbol symbol{SYMBOL_EXPRESSION, 0, std::string(expression), once || lazy};
	symbol.serial = ++a.definitions;
	if (lazy) {
		// An .eqv's names stand for what they are at each use; what they
		// stood for here tells which of its parts keep their first value.
		symbol.eqv = true;
		symbol.bindings = bindNames(a, expression, false, name, 0);
		workOutDifferencesIn(a, expression);
		symbol.frozen = std::make_shared<std::vector<FrozenPart>>();
		symbol.bound = namedBySet;
		// A statement passed over unread may have named it.
		symbol.unsure = !namedBySet && a.passedOver;
	} else {
		// A value that can be had now is kept; one that uses symbols not
		// defined yet is worked out when it is used, as the assembler does
		// (and one that uses addresses then says which), with its names
		// standing for what they named here.
		Value value = evaluateAll(a, expression);
		std::string_view worked;
		if (value.kind == VALUE_CONSTANT) {
			symbol.kind = SYMBOL_CONSTANT;
			symbol.value = value.number;
			symbol.expression.clear();
		} else if (!(worked = workedOutAtOnce(a, expression, value)).empty()) {
			// The value this symbol takes from what the assembler worked
			// out there is not followed.
			std::string on(worked);
			symbol.kind = SYMBOL_UNDECIDED;
			symbol.expression = formatted(GAS_SET_TO_UNRESOLVED, key.c_str(), a.names[a.at.name].c_str(),
			                              a.at.line, on.c_str(), on.c_str());
		} else {
			symbol.bound = true;
			symbol.bindings = bindNames(a, expression, true, name, 0);
		}
	}
	// The first definition of a name that expressions named before is
	// what they see.
	if (cell) {
		*cell = symbol;
		// An .eqv's names stand there for what they named at its definition.
		cell->bound = true;
		cell->unsure = false;
		a.waitingEntries--;
		a.waitingChanges++;
	}
	a.symbols[key] = std::move(symbol);
}

void defineFromCommandLine(Assembly& a, const std::string& definition)
{
	size_t equals = definition.find('=');
	if (equals == std::string::npos || equals == 0)
		fail(MSG_BAD_DEFSYM, definition.c_str());
	// The value is a number as the assembler's C library reads it, in base
	// 0 (readNumber): what follows it is not looked at. Of two definitions
	// of one symbol the first stands.
	const char* end;
	uint64_t value = readNumber(definition.c_str() + equals + 1, &end);
	a.symbols.emplace(definition.substr(0, equals), Symbol{SYMBOL_CONSTANT, value, {}, false});
}
