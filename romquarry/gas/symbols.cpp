// The symbol table: labels, symbols set to values, and symbols that stand
// for an expression evaluated at each use.
#include <algorithm>

#include "romquarry/gas/assembly.h"
#include "romquarry/scan/number.h"

// What every label stands for here: an address.
static const Symbol LABEL{SYMBOL_LABEL, 0, {}, false};

// How many bytes of label names each block holds.
static const size_t LABEL_BLOCK = 1 << 16;

// Label names differ mostly in their digits: a hash of every byte.
static uint64_t labelHash(std::string_view name)
{
	uint64_t h = 0xcbf29ce484222325u; // FNV-1a
	for (char c : name)
		h = (h ^ uint8_t(c)) * 0x100000001b3u;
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

// What the names of `expression` stand for now: a copy of each symbol
// defined (a later definition makes a new one), and for each name not yet
// defined the entry that its first definition fills in.
static std::vector<Binding> bindNames(Assembly& a, std::string_view expression)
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
		} else if (const Symbol* symbol = scopedSymbol(a, name)) {
			a.boundSymbols.push_back(*symbol);
			bound = &a.boundSymbols.back();
		} else {
			a.boundSymbols.push_back(Symbol{SYMBOL_FORWARD, 0, {}, false});
			bound = &a.boundSymbols.back();
			Symbol& entry = a.symbols[std::string(name)];
			entry = Symbol{SYMBOL_FORWARD, 0, {}, false};
			entry.cell = bound;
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
	Symbol symbol{SYMBOL_EXPRESSION, 0, std::string(expression), once || lazy};
	symbol.serial = ++a.definitions;
	if (lazy) {
		// An .eqv's names stand for what they are at each use; what they
		// stood for here tells which of its parts keep their first value.
		symbol.eqv = true;
		symbol.bindings = bindNames(a, expression);
		symbol.frozen = std::make_shared<std::vector<FrozenPart>>();
	} else {
		// A value that can be had now is kept; one that uses symbols not
		// defined yet is worked out when it is used, as the assembler does
		// (and one that uses addresses then says which), with its names
		// standing for what they named here.
		Value value = evaluateAll(a, expression);
		if (value.kind == VALUE_CONSTANT) {
			symbol.kind = SYMBOL_CONSTANT;
			symbol.value = value.number;
			symbol.expression.clear();
		} else {
			symbol.bound = true;
			symbol.bindings = bindNames(a, expression);
		}
	}
	// The first definition of a name that expressions named before is
	// what they see.
	if (cell) {
		*cell = symbol;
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
