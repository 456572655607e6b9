// What a symbol stands for where an expression names it: a constant, an
// address, a symbol set to an expression, worked out once and kept while
// what it rests on holds, or an .eqv's expression as it stands there.
#include <unordered_set>

#include "romquarry/gas/assembly.h"

// How deep symbols defined by expressions may be worked out by calls
// (evaluateChain works out the chains it sees without them).
static const int EVALUATION_DEPTH_MAX = 100;

// A symbol that is not a constant, alone.
static Value termValue(ValueKind kind, std::string why, std::string_view name)
{
	Value value = notConstantValue(kind, std::move(why));
	value.term = name;
	return value;
}

// What the value of a symbol rests on where the expression being
// evaluated names `name` (see DEPENDS_WAITING): nothing more than the
// symbol it was bound to, if a binding holds it, and else the table.
static uint8_t lookupDepends(Assembly& a, std::string_view name)
{
	if (!a.scope)
		return DEPENDS_TABLE;
	for (const Binding& b : *a.scope) {
		if (b.name != name)
			continue;
		if (b.symbol->kind != SYMBOL_FORWARD)
			return 0;
		// Not filled in: the table is asked, which gives a label or nothing
		// while its entry waits too, and else whatever was set there.
		a.symbolKey.assign(name.data(), name.size());
		auto found = a.symbols.find(a.symbolKey);
		return found != a.symbols.end() && found->second.kind == SYMBOL_FORWARD ? DEPENDS_WAITING : DEPENDS_TABLE;
	}
	return DEPENDS_TABLE;
}

// The kept value of `symbol`, where it has one that still holds.
static const KnownValue* keptValue(const Assembly& a, const Symbol& symbol)
{
	// The other reading of unsure .eqv symbols keeps nothing.
	if (!symbol.bound || a.unsureBound)
		return nullptr;
	auto found = a.kept.find(symbol.serial);
	if (found == a.kept.end())
		return nullptr;
	const KeptValue& k = found->second;
	if ((k.known.depends & (DEPENDS_WAITING | DEPENDS_TABLE)) && k.waitingChanges != a.waitingChanges)
		return nullptr;
	if ((k.known.depends & DEPENDS_TABLE) && (k.definitions != a.definitions || k.labels != a.labels.size()))
		return nullptr;
	return &k.known;
}

// Keeps what `symbol` came to, its views into the expressions' texts (which
// a later definition may free) left out: where the value stands in a text
// matters only to the expression being read, which sets it anew, and the
// name of its term is kept with it.
static void keepValue(Assembly& a, const Symbol& symbol, const KnownValue& known)
{
	KeptValue& k = a.kept[symbol.serial];
	k.known = known;
	k.known.value.begin = nullptr;
	k.known.value.end = nullptr;
	if (!known.value.term.empty())
		k.known.value.term = *a.keptNames.emplace(known.value.term).first;
	k.waitingChanges = a.waitingChanges;
	k.definitions = a.definitions;
	k.labels = a.labels.size();
}

// The value of `symbol`, set to an expression, with its names standing for
// what they stand for there.
static Value expressionSymbolValue(Assembly& a, const Symbol& symbol)
{
	const std::vector<Binding>* outer = a.scope;
	const Symbol* outerFreezing = a.freezing;
	uint8_t outerDepends = a.depends;
	bool bound = symbol.bound || (symbol.unsure && a.unsureBound);
	a.scope = bound ? &symbol.bindings : nullptr;
	// A copy of an .eqv that is bound is worked out from what its names
	// stood for at its definition: its parts follow them, keeping nothing.
	a.freezing = symbol.eqv && !bound ? &symbol : nullptr;
	a.depends = 0;
	uint64_t most = a.settings.symbolEvaluationsMax;
	if (most != 0 && ++a.symbolEvaluations > most)
		gasFail(a, GAS_TOO_MANY_SYMBOL_EVALUATIONS, (unsigned long long)most);
	a.evaluationDepth++;
	KnownValue known{evaluateAll(a, symbol.expression), a.depends};
	a.evaluationDepth--;
	a.scope = outer;
	a.freezing = outerFreezing;
	a.depends = outerDepends | known.depends;
	if (symbol.bound && !a.unsureBound)
		keepValue(a, symbol, known);
	return a.evaluated.emplace(&symbol, std::move(known)).first->second.value;
}

// Works out the symbols set to expressions that `root` needs, the deepest
// first, and `root` last, without a call for each level: however long a
// chain of them, each then finds what it names worked out.
static void evaluateChain(Assembly& a, const Symbol* root)
{
	struct Pending {
		const Symbol* symbol;
		std::vector<std::string_view> names;
		size_t next;
	};
	std::vector<Pending> pending;
	std::unordered_set<const Symbol*> open;
	pending.push_back(Pending{root, expressionNames(root->expression), 0});
	open.insert(root);
	while (!pending.empty()) {
		if (pending.back().next == pending.back().names.size()) {
			const Symbol* done = pending.back().symbol;
			pending.pop_back();
			open.erase(done);
			expressionSymbolValue(a, *done);
			continue;
		}
		Pending& top = pending.back();
		std::string_view name = top.names[top.next++];
		const std::vector<Binding>* outer = a.scope;
		bool bound = top.symbol->bound || (top.symbol->unsure && a.unsureBound);
		a.scope = bound ? &top.symbol->bindings : nullptr;
		const Symbol* named = name == "." ? nullptr : scopedSymbol(a, name);
		a.scope = outer;
		if (!named || named->kind != SYMBOL_EXPRESSION || a.evaluated.count(named) || keptValue(a, *named))
			continue;
		if (open.count(named))
			gasFail(a, GAS_DEFINED_IN_TERMS_OF_ITSELF, int(name.size()), name.data());
		open.insert(named);
		pending.push_back(Pending{named, expressionNames(named->expression), 0});
	}
}

static Value namedValue(Assembly& a, std::string_view name, const Symbol*& symbol);

Value eqvValueNow(Assembly& a, const Symbol& eqv, bool& operation)
{
	a.evaluated.clear();
	evaluateChain(a, &eqv);
	const Value& value = a.evaluated.find(&eqv)->second.value;
	operation = value.form == FORM_OPERATION;
	return value;
}

// The value of the symbol `name` where an expression names it: a symbol as
// an .eqv's parts see it, moved where it is not the definition that the
// .eqv saw.
Value symbolValue(Assembly& a, std::string_view name)
{
	const Symbol* symbol = nullptr;
	Value value = namedValue(a, name, symbol);
	value.form = FORM_SYMBOL;
	value.offset = 0;
	value.moved = false;
	if (a.freezing && symbol && symbol->kind != SYMBOL_LABEL) {
		value.moved = true;
		for (const Binding& b : a.freezing->bindings) {
			if (b.name == name) {
				value.moved = b.symbol->serial != symbol->serial;
				break;
			}
		}
	}
	return value;
}

// The expression at hand names an unsure .eqv (Symbol::unsure) through
// `name`.
static void noteUnsure(Assembly& a, std::string_view name)
{
	a.depends |= DEPENDS_UNSURE;
	if (!a.unsureNamed)
		a.unsureName.assign(name.data(), name.size());
	a.unsureNamed = true;
}

// The expression at hand, read outside symbols' expressions, names `name`
// where it is not defined (findSymbol left it in a.symbolKey).
static void noteNamedUndefined(Assembly& a, std::string_view name)
{
	assert(a.symbolKey == name);
	(void)name;
	a.namedUndefined.insert(a.symbolKey);
}

static Value namedValue(Assembly& a, std::string_view name, const Symbol*& symbol)
{
	if (name == ".")
		return termValue(VALUE_ADDRESS, GAS_CURRENT_ADDRESS, name);
	symbol = scopedSymbol(a, name);
	if (a.evaluationDepth != 0)
		a.depends |= lookupDepends(a, name);
	if (!symbol) {
		if (a.evaluationDepth == 0 && !a.unsureBound)
			noteNamedUndefined(a, name);
		return termValue(VALUE_UNDEFINED, std::string(name), name);
	}
	if (symbol->kind == SYMBOL_CONSTANT)
		return constantValue(symbol->value);
	if (symbol->kind == SYMBOL_LABEL)
		return termValue(VALUE_ADDRESS, formatted(GAS_LABEL, int(name.size()), name.data()), name);
	if (symbol->kind == SYMBOL_UNDECIDED)
		return notConstantValue(VALUE_INVALID, symbol->expression);
	if (!a.workedOut.empty() && a.workedOut.count(symbol->serial))
		return notConstantValue(VALUE_INVALID, GAS_BAD_ABSOLUTE);
	if (symbol->unsure)
		noteUnsure(a, name);
	if (a.evaluationDepth == 0 && !a.evaluated.empty())
		a.evaluated.clear();
	auto found = a.evaluated.find(symbol);
	const KnownValue* known = found != a.evaluated.end() ? &found->second : keptValue(a, *symbol);
	if (known) {
		a.depends |= known->depends;
		if (known->depends & DEPENDS_UNSURE)
			noteUnsure(a, name);
		return known->value;
	}
	if (a.evaluationDepth == 0) {
		evaluateChain(a, symbol);
		return a.evaluated.find(symbol)->second.value;
	}
	// Only a name that expressionNames did not see gets here.
	if (a.evaluationDepth >= EVALUATION_DEPTH_MAX)
		gasFail(a, GAS_DEFINED_IN_TERMS_OF_ITSELF, int(name.size()), name.data());
	return expressionSymbolValue(a, *symbol);
}
