// Expressions as the assembler evaluates them: 64-bit values, its number
// forms and character constants, its operators and their precedence.
#include <cstring>

#include "romquarry/gas/assembly.h"

static void skipBlanks(std::string_view& text)
{
	while (!text.empty() && isBlank(text[0]))
		text.remove_prefix(1);
}

Value constantValue(uint64_t number)
{
	return Value{VALUE_CONSTANT, 0, false, number, 0, nullptr, nullptr, {}, {}, {}};
}

Value notConstantValue(ValueKind kind, std::string why)
{
	return Value{kind, 0, false, 0, 0, nullptr, nullptr, {}, std::move(why), {}};
}

// The kind of a value computed from `left` and `right`: the worse of the two.
static void combine(Value& left, Value& right)
{
	// One warning is kept for the whole expression, the first one met.
	if (left.warning.empty())
		left.warning = std::move(right.warning);
	// On a tie the left reason stands, so the message is about the leftmost operand at fault.
	if (right.kind > left.kind) {
		left.kind = right.kind;
		left.why = std::move(right.why);
	}
}

std::vector<std::string_view> expressionNames(std::string_view text)
{
	std::vector<std::string_view> names;
	size_t i = 0;
	while (i < text.size()) {
		char c = text[i];
		if (isDecimalDigit(c)) {
			while (i < text.size() && isSymbolChar(text[i]))
				i++;
		} else if (c == '\'') {
			i++;
			if (i < text.size())
				i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
			if (i < text.size() && text[i] == '\'')
				i++;
		} else if (isSymbolStart(c)) {
			size_t start = i;
			while (i < text.size() && isSymbolChar(text[i]))
				i++;
			names.push_back(text.substr(start, i - start));
		} else {
			i++;
		}
	}
	return names;
}

static Value unary(char op, Value value)
{
	if (op != '+')
		value.term = {};
	if (op == '-')
		value.number = 0 - value.number;
	else if (op == '~')
		value.number = ~value.number;
	else if (op == '!')
		value.number = value.number == 0;
	return value;
}

// A number, character constant or symbol at the front of `text` (blanks
// taken off before it), `text` moved past it.
static Value primary(Assembly& a, std::string_view& text)
{
	char c = text[0];
	if (isDecimalDigit(c))
		return numberValue(text);
	if (c == '\'')
		return characterValue(text);
	if (isSymbolStart(c)) {
		size_t n = 1;
		while (n < text.size() && isSymbolChar(text[n]))
			n++;
		std::string_view name = text.substr(0, n);
		text.remove_prefix(n);
		return symbolValue(a, name);
	}
	return notConstantValue(VALUE_INVALID, formatted(GAS_UNEXPECTED_IN_EXPRESSION, c));
}

enum Operator { OP_NONE, OP_OROR, OP_ANDAND, OP_EQ, OP_NE, OP_LT, OP_LE, OP_GT, OP_GE, OP_ADD, OP_SUB,
	OP_OR, OP_AND, OP_XOR, OP_ORNOT, OP_MUL, OP_DIV, OP_MOD, OP_SHL, OP_SHR };

struct OperatorText {
	std::string_view text;
	Operator op;
	int rank; // higher binds tighter
};

// Two-character operators first, so that "<<" is not read as "<".
static constexpr OperatorText OPERATORS[] = {
	{"||", OP_OROR, 1}, {"&&", OP_ANDAND, 2}, {"==", OP_EQ, 3}, {"!=", OP_NE, 3}, {"<>", OP_NE, 3},
	{"<=", OP_LE, 3}, {">=", OP_GE, 3}, {"<<", OP_SHL, 6}, {">>", OP_SHR, 6}, {"<", OP_LT, 3},
	{">", OP_GT, 3}, {"+", OP_ADD, 4}, {"-", OP_SUB, 4}, {"|", OP_OR, 5}, {"&", OP_AND, 5},
	{"^", OP_XOR, 5}, {"!", OP_ORNOT, 5}, {"*", OP_MUL, 6}, {"/", OP_DIV, 6}, {"%", OP_MOD, 6},
};

// Only looks: the caller takes the operator off `text` once its rank is known to fit.
static const OperatorText* peekOperator(std::string_view text)
{
	if (text.empty() || !strchr("|&=!<>+-^*/%", text[0]))
		return nullptr;
	for (const OperatorText& o : OPERATORS) {
		if (o.text[0] == text[0] && (o.text.size() == 1 || (text.size() > 1 && o.text[1] == text[1])))
			return &o;
	}
	// A lone "=" ends up here, as the table has only "==".
	return nullptr;
}

// A true comparison is all ones, that is -1, while "&&" and "||" give 1.
static uint64_t truth(bool value)
{
	return value ? UINT64_MAX : 0;
}

static uint64_t apply(Operator op, uint64_t x, uint64_t y, std::string& warning)
{
	int64_t sx = int64_t(x), sy = int64_t(y);
	switch (op) {
	case OP_OROR: return x != 0 || y != 0;
	case OP_ANDAND: return x != 0 && y != 0;
	case OP_EQ: return truth(x == y);
	case OP_NE: return truth(x != y);
	case OP_LT: return truth(sx < sy);
	case OP_LE: return truth(sx <= sy);
	case OP_GT: return truth(sx > sy);
	case OP_GE: return truth(sx >= sy);
	case OP_ADD: return x + y;
	case OP_SUB: return x - y;
	case OP_OR: return x | y;
	case OP_AND: return x & y;
	case OP_XOR: return x ^ y;
	case OP_ORNOT: return x | ~y;
	case OP_MUL: return x * y;
	case OP_DIV:
	case OP_MOD:
		if (y == 0) {
			if (warning.empty())
				warning = GAS_DIVISION_BY_ZERO;
			return op == OP_DIV ? x : 0;
		}
		if (sy == -1)
			return op == OP_DIV ? 0 - x : 0;
		return op == OP_DIV ? uint64_t(sx / sy) : uint64_t(sx % sy);
	case OP_SHL:
	case OP_SHR:
		if (y >= 64) {
			if (warning.empty())
				warning = formatted(GAS_SHIFT_OUT_OF_RANGE, (long long)sy);
			return 0;
		}
		return op == OP_SHL ? x << y : x >> y;
	case OP_NONE: break;
	}
	return 0;
}

// `left` op `right` where one is a symbol plus a number that is not a
// constant, as the assembler works it out without the symbol's value: a
// symbol plus or minus a constant stays that symbol; the difference of one
// symbol and itself, and its comparisons with itself, are constants; times
// or and 0 is 0; a symbol not defined is unequal to any other symbol (a
// label too) and to any constant. False where none of these applies.
static bool foldTerms(Operator op, Value& left, Value& right)
{
	if (left.kind == VALUE_INVALID || right.kind == VALUE_INVALID)
		return false;
	bool leftConstant = left.kind == VALUE_CONSTANT, rightConstant = right.kind == VALUE_CONSTANT;
	bool leftTerm = !left.term.empty(), rightTerm = !right.term.empty();
	if (leftConstant == rightConstant && !(leftTerm && rightTerm))
		return false;
	bool same = leftTerm && rightTerm && left.term == right.term;
	int64_t l = int64_t(left.number), r = int64_t(right.number);
	auto toConstant = [&](uint64_t number) {
		if (left.warning.empty())
			left.warning = std::move(right.warning);
		left.kind = VALUE_CONSTANT;
		left.number = number;
		left.why.clear();
		left.term = {};
		return true;
	};
	switch (op) {
	case OP_ADD:
		if (leftTerm && rightConstant) {
			left.number += right.number;
			return true;
		}
		if (leftConstant && rightTerm) {
			uint64_t number = left.number;
			if (right.warning.empty())
				right.warning = std::move(left.warning);
			left = std::move(right);
			left.number += number;
			return true;
		}
		return false;
	case OP_SUB:
		if (leftTerm && rightConstant) {
			left.number -= right.number;
			return true;
		}
		return same ? toConstant(left.number - right.number) : false;
	case OP_MUL:
	case OP_AND:
		if ((leftTerm && rightConstant && right.number == 0) || (rightTerm && leftConstant && left.number == 0))
			return toConstant(0);
		return false;
	case OP_XOR:
		return same && l == r ? toConstant(0) : false;
	case OP_EQ:
	case OP_NE:
		if (same)
			return toConstant(truth((l == r) == (op == OP_EQ)));
		// Labels and "." are refused where they meet another symbol or a
		// constant: what they stand for is the assembler's business.
		if ((leftTerm || leftConstant) && (rightTerm || rightConstant) &&
		    (left.kind == VALUE_UNDEFINED || right.kind == VALUE_UNDEFINED))
			return toConstant(truth(op == OP_NE));
		return false;
	case OP_LT: return same ? toConstant(truth(l < r)) : false;
	case OP_LE: return same ? toConstant(truth(l <= r)) : false;
	case OP_GT: return same ? toConstant(truth(l > r)) : false;
	case OP_GE: return same ? toConstant(truth(l >= r)) : false;
	default: return false;
	}
}

// Opens a part on a.pending, reusing the slot of one closed before, so that
// an expression read allocates and clears nothing there.
static void openPart(Assembly& a, PendingKind kind, int rank, char unaryOp = 0, const char* begin = nullptr)
{
	if (a.pendingOpen == a.pending.size())
		a.pending.emplace_back();
	PendingPart& part = a.pending[a.pendingOpen++];
	part.kind = kind;
	part.rank = rank;
	part.hasLeft = false;
	part.op = OP_NONE;
	part.unaryOp = unaryOp;
	part.begin = begin;
}

// An .eqv's expression is worked out again at each use, but the assembler
// keeps each compound part of it (an operation, or a symbol plus a number,
// that is the operand of another operation, where the assembler makes it a
// symbol of its own) at the value of the first use in which none of the
// symbols it names was defined again since the .eqv.
static bool compound(const Value& v)
{
	return v.form == FORM_OPERATION || (v.form == FORM_SYMBOL && v.offset != 0);
}

// `v`, a compound part of the .eqv `eqv`: the value it kept, or the one it
// keeps from now on.
static void keepPart(const Symbol& eqv, Value& v)
{
	size_t begin = size_t(v.begin - eqv.expression.data()), length = size_t(v.end - v.begin);
	for (const FrozenPart& part : *eqv.frozen) {
		if (part.begin == begin && part.length == length) {
			v.kind = VALUE_CONSTANT;
			v.number = part.value;
			v.why.clear();
			v.term = {};
			v.moved = false;
			return;
		}
	}
	if (v.kind == VALUE_CONSTANT && !v.moved)
		eqv.frozen->push_back(FrozenPart{begin, length, v.number});
}

// The compound parts among the operands of `op`, kept; and the form of
// what it makes of them.
static uint8_t operationForm(const Symbol* eqv, Operator op, Value& left, Value& right)
{
	bool leftConstant = left.form == FORM_CONSTANT, rightConstant = right.form == FORM_CONSTANT;
	if (leftConstant && rightConstant)
		return FORM_CONSTANT;
	if (eqv) {
		if (op == OP_ADD) {
			// A symbol plus a number adds its number to the sum.
			if (!leftConstant && !rightConstant) {
				if (left.form == FORM_OPERATION)
					keepPart(*eqv, left);
				if (right.form == FORM_OPERATION)
					keepPart(*eqv, right);
			}
		} else if (op == OP_SUB) {
			if (!leftConstant && !rightConstant && left.form == FORM_OPERATION)
				keepPart(*eqv, left);
			if (!rightConstant && compound(right))
				keepPart(*eqv, right);
		} else {
			if (compound(left))
				keepPart(*eqv, left);
			if (compound(right))
				keepPart(*eqv, right);
		}
	}
	if (op == OP_ADD && leftConstant && right.form == FORM_SYMBOL) {
		right.offset += left.number;
		return FORM_SYMBOL;
	}
	if ((op == OP_ADD || op == OP_SUB) && rightConstant && left.form == FORM_SYMBOL) {
		left.offset = op == OP_ADD ? left.offset + right.number : left.offset - right.number;
		return FORM_SYMBOL;
	}
	return FORM_OPERATION;
}

// Whether the symbol `name` is set to an operation on symbols not defined
// yet, which the assembler works out at once where an expression needs its
// value: it then stays what it came to, no constant, and its uses (those
// of its copies in other symbols' expressions too) are refused from then on.
static bool workOutAtOnce(Assembly& a, std::string_view name)
{
	const Symbol* symbol = findSymbol(a, name);
	if (!symbol || symbol->kind != SYMBOL_EXPRESSION || symbol->eqv)
		return false;
	bool operation;
	Value now = eqvValueNow(a, *symbol, operation);
	if (!operation || now.kind != VALUE_UNDEFINED)
		return false;
	a.workedOut.insert(symbol->serial);
	a.kept.clear(); // what rests on it comes to something else now
	return true;
}

// `left` - `right`, each one symbol not defined as a constant plus a
// number, in an expression read outside symbols' expressions (or an .eqv's
// where it is defined, workOutDifferencesIn; not where it is used): where
// both name the same symbol, the assembler works it out at once, which is
// done once the expression is read (workOutDifferences).
static void noteDifference(Assembly& a, const Value& left, const Value& right)
{
	std::vector<std::string_view> l = expressionNames(std::string_view(left.begin, size_t(left.end - left.begin)));
	std::vector<std::string_view> r = expressionNames(std::string_view(right.begin, size_t(right.end - right.begin)));
	if (l.size() == 1 && r.size() == 1 && l[0] == r[0])
		a.differences.emplace_back(l[0]);
}

static void workOutDifferences(Assembly& a)
{
	std::vector<std::string> names;
	names.swap(a.differences);
	for (const std::string& name : names)
		workOutAtOnce(a, name);
}

// Reads the expression with what it still has open on a.pending, above what
// the evaluations that this one serves keep there (a symbol's expression is
// evaluated inside the expression that names it), rather than in calls, so
// that nesting of any depth is read.
static Value readExpression(Assembly& a, std::string_view& text)
{
	// Most expressions are a number alone: read without the stack.
	skipBlanks(text);
	if (!text.empty() && isDecimalDigit(text[0])) {
		std::string_view rest = text;
		Value value = numberValue(rest);
		if (value.kind == VALUE_INVALID) {
			text = rest;
			return value;
		}
		skipBlanks(rest);
		if (!peekOperator(rest)) {
			value.begin = text.data();
			value.end = rest.data();
			text = rest;
			return value;
		}
	}
	size_t base = a.pendingOpen;
	const Symbol* freezing = a.freezing;
	openPart(a, PENDING_OPERATORS, 1);
	Value value;
	for (;;) {
		// An operand: unary operators and parentheses open in front of it.
		skipBlanks(text);
		const char* begin = text.data();
		if (text.empty()) {
			value = notConstantValue(VALUE_INVALID, GAS_MISSING_OPERAND);
		} else if (text[0] == '-' || text[0] == '~' || text[0] == '!' || text[0] == '+') {
			openPart(a, PENDING_UNARY, 0, text[0], begin);
			text.remove_prefix(1);
			continue;
		} else if (text[0] == '(') {
			text.remove_prefix(1);
			openPart(a, PENDING_PARENTHESIS, 0, 0, begin);
			openPart(a, PENDING_OPERATORS, 1);
			continue;
		} else {
			value = primary(a, text);
			if (value.form == FORM_SYMBOL)
				value.offset = 0;
		}
		value.begin = begin;
		value.end = text.data();
		// Hand the value to what waits for it, closing what it completes,
		// until an operator needs a right operand or the expression ends.
		for (;;) {
			PendingPart& top = a.pending[a.pendingOpen - 1];
			if (top.kind == PENDING_UNARY) {
				if (top.unaryOp != '+' && value.form != FORM_CONSTANT) {
					if (freezing && compound(value))
						keepPart(*freezing, value);
					value.form = FORM_OPERATION;
				}
				value = unary(top.unaryOp, std::move(value));
				value.begin = top.begin;
				a.pendingOpen--;
				continue;
			}
			if (top.kind == PENDING_PARENTHESIS) {
				const char* opened = top.begin;
				a.pendingOpen--;
				skipBlanks(text);
				if (text.empty() || text[0] != ')') {
					if (value.kind != VALUE_INVALID)
						value = notConstantValue(VALUE_INVALID, GAS_MISSING_PARENTHESIS);
				} else {
					text.remove_prefix(1);
				}
				value.begin = opened;
				value.end = text.data();
				continue;
			}
			if (!top.hasLeft) {
				top.left = std::move(value);
				top.hasLeft = true;
			} else {
				if (top.op == OP_SUB && top.left.form == FORM_SYMBOL && value.form == FORM_SYMBOL &&
				    top.left.kind == VALUE_UNDEFINED && value.kind == VALUE_UNDEFINED && a.evaluationDepth == 0)
					noteDifference(a, top.left, value);
				uint8_t form = operationForm(freezing, Operator(top.op), top.left, value);
				uint64_t offset = top.left.form == FORM_CONSTANT ? value.offset : top.left.offset;
				bool moved = top.left.moved || value.moved;
				if (!foldTerms(Operator(top.op), top.left, value)) {
					top.left.number = apply(Operator(top.op), top.left.number, value.number, top.left.warning);
					combine(top.left, value);
					if (top.left.kind != VALUE_CONSTANT)
						top.left.term = {};
				}
				top.left.form = form;
				top.left.offset = offset;
				top.left.moved = moved;
				top.left.end = value.end;
			}
			const OperatorText* o = nullptr;
			if (top.left.kind != VALUE_INVALID) {
				skipBlanks(text);
				o = peekOperator(text);
			}
			if (!o || o->rank < top.rank) {
				value = std::move(top.left);
				a.pendingOpen--;
				if (a.pendingOpen == base)
					return value;
				continue;
			}
			text.remove_prefix(o->text.size());
			top.op = o->op;
			// The assembler takes "A ! !B" (and "A !! B") as A ^ B, not A | ~!B.
			skipBlanks(text);
			if (o->op == OP_ORNOT && !text.empty() && text[0] == '!' && (text.size() == 1 || text[1] != '=')) {
				text.remove_prefix(1);
				top.op = OP_XOR;
			}
			openPart(a, PENDING_OPERATORS, o->rank + 1);
			break;
		}
	}
}

// An expression that names an unsure .eqv (Symbol::unsure), outside
// symbols' expressions, is read again with the unsure ones taken with their
// names as at their definitions: where that comes to another constant, or
// to a constant where the other does not, which one the assembler takes is
// not known.
static void checkOtherReading(Assembly& a, std::string_view text, Value& value)
{
	a.unsureBound = true;
	Value other = evaluate(a, text);
	a.unsureBound = false;
	a.evaluated.clear();
	if (value.kind != VALUE_CONSTANT && other.kind != VALUE_CONSTANT)
		return;
	if (value.kind == other.kind && value.number == other.number)
		return;
	value = notConstantValue(VALUE_INVALID, formatted(GAS_EQV_NAMED_UNREAD, a.unsureName.c_str()));
}

Value evaluate(Assembly& a, std::string_view& text)
{
	bool top = a.evaluationDepth == 0 && !a.unsureBound;
	if (top)
		a.unsureNamed = false;
	std::string_view again = text;
	Value value = readExpression(a, text);
	if (top && a.unsureNamed)
		checkOtherReading(a, again, value);
	if (top && !a.differences.empty())
		workOutDifferences(a);
	return value;
}

Value evaluateAll(Assembly& a, std::string_view text)
{
	Value value = evaluate(a, text);
	skipBlanks(text);
	if (value.kind != VALUE_INVALID && !text.empty())
		return notConstantValue(VALUE_INVALID, formatted(GAS_JUNK_AT_END_OF_EXPRESSION, text[0]));
	return value;
}

void workOutDifferencesIn(Assembly& a, std::string_view expression)
{
	if (expression.find('-') == std::string_view::npos)
		return;
	// Read as the evaluation of the other reading of unsure .eqv symbols
	// reads, which notes nothing of the names it meets.
	a.unsureBound = true;
	evaluateAll(a, expression);
	a.unsureBound = false;
	a.evaluated.clear();
	if (!a.differences.empty())
		workOutDifferences(a);
}

std::string_view workedOutAtOnce(Assembly& a, std::string_view expression, const Value& value)
{
	if (value.kind == VALUE_CONSTANT || value.form != FORM_SYMBOL)
		return {};
	std::vector<std::string_view> names = expressionNames(expression);
	if (names.size() != 1 || names[0] == ".")
		return {};
	return workOutAtOnce(a, names[0]) ? names[0] : std::string_view();
}

std::string notConstantMessage(const Value& value)
{
	if (value.kind == VALUE_UNDEFINED)
		return formatted(GAS_NOT_DEFINED, value.why.c_str());
	if (value.kind == VALUE_ADDRESS)
		return formatted(GAS_NEEDS_ADDRESS, value.why.c_str());
	return value.why;
}

// The number of any other kind means nothing, so the kind is checked before it is used.
uint64_t requireConstant(Assembly& a, const Value& value)
{
	if (value.kind != VALUE_CONSTANT)
		gasFail(a, "%s", notConstantMessage(value).c_str());
	if (!value.warning.empty())
		gasWarn(a, "%s", value.warning.c_str());
	return value.number;
}
