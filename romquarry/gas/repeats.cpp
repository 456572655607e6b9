// Repeats: .rept, .irp and .irpc, one pass of the body after another.
#include <cassert>

#include "romquarry/gas/assembly.h"

// The most text a .rept may stand for, its count times its body. The
// assembler writes out all the passes of a repeat before it assembles the
// first, so what passes this takes more memory than it can have, and it
// stops; here it would mean hours of passes.
static const uint64_t REPEAT_TEXT_MAX = uint64_t(4) << 30;

void fillRepeatPass(Assembly& a, Frame& frame)
{
	frame.pos = 0;
	frame.index = 0;
	frame.effectsAtPass = a.effects;
	size_t room = expansionRoom(a, &frame);
	if (frame.param.empty()) {
		checkExpansionRoom(a, frame.body->text.size(), room);
		frame.text = frame.body->text;
		return;
	}
	// The body as written: the last pass may have been cut anew.
	const std::shared_ptr<const Body>& written = frame.body->written ? frame.body->written : frame.body;
	const std::string& given = frame.values[frame.values.size() - 1 - size_t(frame.passesLeft)];
	std::string_view value = given;
	substitute(a, written->text, written->pieces, &value, 0, room, frame.text);
	bool plain = frame.valuesPlain || !holdsLineStop(given);
	if (written->unprocessed ||
	    (valuesMayChangeCut(*written, plain) && valuesChangeCut(written->text, written->pieces, &value)))
		frame.body = cutExpansion(a, written, frame.text); // which keeps `written`
	else if (frame.body->written)
		frame.body = std::shared_ptr<const Body>(written);
}

void startRepeat(Assembly& a, std::string_view kind, std::string_view rest)
{
	Frame frame{};
	frame.kind = FRAME_REPEAT;
	frame.valuesPlain = kind == "rept" || statementPlain(a);
	uint64_t passes = 0;
	bool decided = true, negative = false;
	std::string why;
	if (kind == "rept" && rest.empty()) {
		// No count: the assembler repeats nothing.
	} else if (kind == "rept") {
		Value count = evaluateAll(a, rest);
		decided = count.kind == VALUE_CONSTANT;
		why = decided ? std::string() : notConstantMessage(count);
		passes = decided && int64_t(count.number) > 0 ? count.number : 0;
		negative = decided && int64_t(count.number) < 0;
	} else {
		size_t n = 0;
		while (n < rest.size() && isSymbolChar(rest[n]))
			n++;
		// The message names the directive as it was written (.irep, .IRPC).
		assert(a.directive.size() > 1 && a.directive[0] == '.');
		if (n == 0)
			gasFail(a, GAS_MISSING_PARAMETER_NAME, int(a.directive.size() - 1), a.directive.data() + 1);
		frame.param = std::string(rest.substr(0, n));
		// The values follow the name behind a comma or a blank.
		std::string_view list = trimBlanks(rest.substr(n));
		if (!list.empty() && list[0] == ',')
			list = trimBlanks(list.substr(1));
		std::string coded;
		if (preprocessing(a) && list.find('\'') != std::string_view::npos) {
			coded = codesOfCharacters(a, list);
			list = coded;
		}
		if (kind == "irp") {
			frame.values = splitArguments(list, nullptr);
		} else {
			// A value in quotes gives each of its characters, blanks too;
			// otherwise blanks only separate the characters.
			bool quoted = list.size() >= 2 && list[0] == '"' && list.back() == '"';
			if (quoted)
				list = list.substr(1, list.size() - 2);
			for (char c : list) {
				if (quoted || !isBlank(c))
					frame.values.emplace_back(1, c);
			}
		}
		if (frame.values.empty())
			frame.values.emplace_back();
		passes = frame.values.size();
	}
	Location start = a.at;
	std::string directive = "." + std::string(kind);
	auto body = std::make_shared<Body>();
	gatherBody(a, {".rept", ".rep", ".irp", ".irep", ".irpc", ".irepc"}, ".endr", directive.c_str(), *body);
	// The assembler refuses a negative count and repeats nothing.
	if (negative && containsFileDirective(body->text))
		gasFailAt(a, start, GAS_NEGATIVE_REPEAT);
	if (!decided && containsFileDirective(body->text))
		gasFailAt(a, start, GAS_REPEAT_UNDECIDED, why.c_str());
	if (passes == 0 || body->text.empty())
		return;
	if (kind == "rept" && passes > REPEAT_TEXT_MAX / body->text.size())
		gasFailAt(a, start, GAS_REPEAT_TOO_LARGE, (unsigned long long)passes, body->text.size(), (unsigned long long)(REPEAT_TEXT_MAX >> 30));
	a.at = start;
	if (!frame.param.empty())
		body->pieces = cutBody(body->text, {frame.param}, false);
	notePutsAtRisk(*body);
	if (body->unprocessed && frame.param.empty()) {
		// Each pass is the same text: cut anew once, for all of them.
		std::string text = body->text;
		auto cut = std::make_shared<Body>(*cutExpansion(a, body, text));
		cut->text = std::move(text);
		cut->written = nullptr;
		body = std::move(cut);
		a.at = start;
	}
	frame.body = std::move(body);
	frame.text = spareText(a);
	frame.passesLeft = passes - 1;
	fillRepeatPass(a, frame);
	pushExpansion(a, std::move(frame));
}
