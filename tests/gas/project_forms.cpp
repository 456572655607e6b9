// The edges of what the generated projects draw: repeats that end early
// (.exitm at the top level, as a loop's break, and inside a macro's repeat),
// the assembler's other names of directives (.rep, .irep, .irepc, .elsec,
// .endc, .mexit, .lsym, .thumb_set) and the rest of its directive table
// that the reading passes over, symbols redefined after use and referenced before they
// are defined, string comparisons in every quoting form, labels in front
// of directives, data directives, macros purged and defined again, and
// absolute include paths found under -I.
#include <iterator>
#include <string>
#include <vector>

#include "project_parts.h"

namespace {

std::string incbinLine(GasGen& g, const std::string& offset, uint64_t size)
{
	return "\t.incbin " + quotedRom(g) + ", " + offset + ", " + std::to_string(size) + "\n";
}

// .rept or .irp whose body ends at an .exitm: the assembler leaves the whole
// repeat there, after the first pass.
void repeatLeftAtExitm(GasGen& g, std::string& out)
{
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	std::string after = directiveText(g);
	if (chance(g.s, 50)) {
		uint64_t count = pick(g.s, 4);
		bool rep = (g.s.pending & GAS_PENDING_REPEAT_NAMES) && chance(g.s, 30);
		out += (rep ? ".rep " : ".rept ") + std::to_string(count) + "\n" +
		       incbinLine(g, gasExpression(g.s, int64_t(offset), false), size) + "\t.exitm\n\t" + after + "\n.endr\n";
		if (count > 0)
			addRomPiece(g, offset, size);
		return;
	}
	out += ".irp off, " + gasExpression(g.s, int64_t(offset), true);
	for (uint64_t n = pick(g.s, 3); n > 0; n--)
		out += ", " + gasExpression(g.s, int64_t(chooseOffset(g, size)), true);
	out += "\n" + incbinLine(g, "\\off", size) + "\t.exitm\n\t" + after + "\n.endr\n";
	addRomPiece(g, offset, size);
}

// The loop break of the field: a counter, and .exitm once it reaches a limit;
// each pass takes the span after the one before.
void repeatWithBreak(GasGen& g, std::string& out)
{
	uint64_t count = pick(g.s, 6), limit = 1 + pick(g.s, 4), size = 1 + pick(g.s, 64);
	uint64_t offset = chooseOffset(g, size * 6);
	std::string counter = freshName(g, "loop_");
	out += counter + " = 0\n.rept " + std::to_string(count) + "\n" +
	       incbinLine(g, gasExpression(g.s, int64_t(offset), false) + " + " + counter + " * " + std::to_string(size),
	                  size) +
	       "\t" + counter + " = " + counter + " + 1\n\t.if " + counter + " >= " + std::to_string(limit) +
	       "\n\t\t.exitm\n\t.endif\n.endr\n";
	for (uint64_t i = 0; i < count && i < limit; i++)
		addRomPiece(g, offset + i * size, size);
}

// A macro whose .rept ends at an .exitm: only the repeat is left, the
// macro goes on.
void exitmInMacroRepeat(GasGen& g, std::string& out)
{
	std::string name = freshName(g, "part_macro_");
	uint64_t size = 1 + pick(g.s, 32), second = 1 + pick(g.s, 32);
	out += ".macro " + name + " off\n\t.rept " + std::to_string(1 + pick(g.s, 3)) + "\n" +
	       incbinLine(g, "\\off", size) + "\t.exitm\n\t.endr\n" +
	       incbinLine(g, "(\\off) + " + std::to_string(size), second) + ".endm\n";
	for (uint64_t n = 1 + pick(g.s, 2); n > 0; n--) {
		uint64_t offset = chooseOffset(g, size + second);
		out += "\t" + name + " " + gasExpression(g.s, int64_t(offset), true) + "\n";
		addRomPiece(g, offset, size);
		addRomPiece(g, offset + size, second);
	}
}

// .rep, .irep and .irepc, the other names of .rept, .irp and .irpc.
void otherRepeatNames(GasGen& g, std::string& out)
{
	uint64_t size = 1 + pick(g.s, 64);
	if (chance(g.s, 30)) {
		uint64_t count = pick(g.s, 4), offset = chooseOffset(g, size);
		out += ".rep " + gasExpression(g.s, int64_t(count), false) + "\n" + incbinLine(g, std::to_string(offset), size) +
		       ".endr\n";
		for (uint64_t i = 0; i < count; i++)
			addRomPiece(g, offset, size);
		return;
	}
	if (chance(g.s, 50)) {
		out += ".irep off";
		for (uint64_t n = 1 + pick(g.s, 3); n > 0; n--) {
			uint64_t offset = chooseOffset(g, size);
			out += ", " + gasExpression(g.s, int64_t(offset), true);
			addRomPiece(g, offset, size);
		}
		out += "\n" + incbinLine(g, "\\off", size) + ".endr\n";
		return;
	}
	uint64_t base = chooseOffset(g, size + 9);
	std::string digits;
	for (uint64_t n = 1 + pick(g.s, 4); n > 0; n--) {
		uint64_t digit = pick(g.s, 10);
		digits += char('0' + digit);
		addRomPiece(g, base + digit, size);
	}
	out += ".irepc d, " + digits + "\n" + incbinLine(g, std::to_string(base) + " + \\d", size) + ".endr\n";
}

// .if with .elsec for .else and .endc for .endif.
void otherConditionalNames(GasGen& g, std::string& out)
{
	bool truth = false;
	out += gasCondition(g.s, truth, true) + "\n";
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	std::string line = incbinLine(g, std::to_string(offset), size);
	uint64_t other = chooseOffset(g, size);
	out += line + ".elsec\n" + incbinLine(g, std::to_string(other), size) + (chance(g.s, 50) ? ".endc\n" : ".endif\n");
	addRomPiece(g, truth ? offset : other, size);
}

// .mexit, the other name of .exitm.
void macroLeftAtMexit(GasGen& g, std::string& out)
{
	std::string name = freshName(g, "left_");
	uint64_t size = 1 + pick(g.s, 32);
	out += ".macro " + name + " off\n" + incbinLine(g, "\\off", size) + "\t.mexit\n\t" + directiveText(g) + "\n.endm\n";
	uint64_t offset = chooseOffset(g, size);
	out += "\t" + name + " " + gasExpression(g.s, int64_t(offset), true) + "\n";
	addRomPiece(g, offset, size);
}

// A symbol used, then set again and used: each use sees the value before it.
void redefinedAfterUse(GasGen& g, std::string& out)
{
	std::string name = freshName(g, "again_");
	const char* forms[] = {"=", ".set", ".equ"};
	for (uint64_t n = 2 + pick(g.s, 2); n > 0; n--) {
		uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
		std::string form = forms[pick(g.s, 3)];
		std::string value = gasExpression(g.s, int64_t(offset), false);
		out += form == "=" ? name + " = " + value + "\n" : form + " " + name + ", " + value + "\n";
		out += incbinLine(g, name, size);
		addRomPiece(g, offset, size);
	}
}

// A symbol referenced before it is defined, then defined twice: the
// reference binds the first definition.
void forwardReference(GasGen& g, std::string& out)
{
	std::string early = freshName(g, "early_"), late = freshName(g, "late_");
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size + 0x100), add = pick(g.s, 0x100);
	out += early + " = " + late + " + " + std::to_string(add) + "\n" + late + " = " + std::to_string(offset) + "\n" +
	       late + " = " + std::to_string(chooseOffset(g, size)) + "\n" + incbinLine(g, early, size);
	addRomPiece(g, offset + add, size);
}

// The string comparisons in the quoting forms the reading follows today;
// with all constructs, single-quoted strings too (never equal to each
// other in the assembler).
void stringComparison(GasGen& g, std::string& out)
{
	const char* const words[] = {"ab", "a b", "AB", "x,y", ""};
	std::string a = words[pick(g.s, 5)], b = chance(g.s, 50) ? a : words[pick(g.s, 5)];
	bool equal = a == b, truth = false;
	std::string line;
	uint64_t form = pick(g.s, (g.s.pending & GAS_PENDING_IFC_QUOTES) ? 5 : 4);
	// .ifc parts its strings at a comma, quoted or not: compared with .ifeqs
	if (form < 2 && (a.find(',') != std::string::npos || b.find(',') != std::string::npos))
		form = 2;
	switch (form) {
	case 0: // .ifc compares the text, a quoted string without its quotes
		line = (chance(g.s, 50) ? ".ifc \"" : ".ifnc \"") + a + "\",\"" + b + "\"";
		truth = (line[3] == 'c') == equal;
		break;
	case 1:
		if (a.find_first_of(" ,") != std::string::npos || b.find_first_of(" ,") != std::string::npos || a.empty() ||
		    b.empty()) {
			line = ".ifc \"" + a + "\", \"" + b + "\"";
			truth = equal;
		} else {
			line = (chance(g.s, 50) ? ".ifc " : ".ifnc ") + a + "," + b;
			truth = (line[3] == 'c') == equal;
		}
		break;
	case 2:
		line = (chance(g.s, 50) ? ".ifeqs \"" : ".ifnes \"") + a + "\", \"" + b + "\"";
		truth = (line[3] == 'e') == equal;
		break;
	case 3:
		line = (chance(g.s, 50) ? ".ifb " : ".ifnb ") + a;
		truth = (line[3] == 'b') == (a.empty());
		if (a.find(',') != std::string::npos) {
			line = chance(g.s, 50) ? ".ifb" : ".ifnb";
			truth = line == ".ifb";
		}
		break;
	default: // 'ab' in .ifc: two single-quoted strings of two or more characters differ
		line = ".ifc 'ab','ab'";
		truth = false;
	}
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size), other = chooseOffset(g, size);
	out += line + "\n" + incbinLine(g, std::to_string(offset), size) + ".else\n" +
	       incbinLine(g, std::to_string(other), size) + ".endif\n";
	addRomPiece(g, truth ? offset : other, size);
}

// Bytes the object holds from data directives, with a label in front.
void dataDirective(GasGen& g, std::string& out)
{
	std::string line = chance(g.s, 50) ? freshName(g, "data_") + ": " : "\t";
	std::string bytes;
	if (chance(g.s, 50)) {
		line += ".byte ";
		for (uint64_t n = 1 + pick(g.s, 4); n > 0; n--) {
			uint64_t value = pick(g.s, 256);
			line += (bytes.empty() ? "" : ", ") + gasExpression(g.s, int64_t(value), false);
			bytes += char(value);
		}
	} else {
		uint64_t size = 1 + pick(g.s, 16);
		line += (chance(g.s, 50) ? ".space " : ".skip ") + std::to_string(size);
		bytes.assign(size, '\0');
	}
	out += line + "\n";
	g.pieces->push_back({GasPiece::TEXT, 0, 0, "", bytes});
}

// A macro called, purged, defined again with another body, called again.
// The first may be named by a label in front of .macro (which defines the
// label too, so the second may not).
void macroDefinedAgain(GasGen& g, std::string& out)
{
	std::string name = freshName(g, "again_macro_");
	for (int round = 0; round < 2; round++) {
		uint64_t size = 1 + pick(g.s, 32), offset = chooseOffset(g, size);
		out += round == 0 && chance(g.s, 50) ? name + ": .macro\n" : ".macro " + name + "\n";
		out += incbinLine(g, std::to_string(offset), size) + ".endm\n\t" + name + "\n";
		addRomPiece(g, offset, size);
		if (round == 0)
			out += chance(g.s, 50) ? ".purgem " + name + "\n" : ".PURGEM " + name + "\n";
	}
}

// An include written with an absolute path: the assembler finds it under
// the -I directory (DIR//NAME).
void absoluteInclude(GasGen& g, std::string& out)
{
	std::string name = freshName(g, "absolute_") + ".inc";
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	out += ".include \"/" + name + "\"\n";
	g.p.files.push_back({g.includeDir + "/" + name, incbinLine(g, std::to_string(offset), size)});
	addRomPiece(g, offset, size);
}

std::string littleEndian(uint64_t value, int size)
{
	std::string bytes;
	for (int i = 0; i < size; i++)
		bytes += char(value >> (8 * i));
	return bytes;
}

// The other directives of the assembler's table that the reading passes
// over: those that put bytes of their own in (which the object must hold),
// and those that put none in (symbol attributes, listing controls, an
// alignment of 1; not .arm, .thumb or .code, which align the section).
void otherDirective(GasGen& g, std::string& out)
{
	static const char* const none[] = {
		".global NAME", ".globl NAME", ".weak NAME", ".hidden NAME", ".type NAME, %object", ".size NAME, 4",
		".syntax unified", ".syntax divided", ".ltorg", ".pool",
		".balign 1", ".p2align 0", ".nolist", ".list", ".eject", ".psize 60", ".title \"t\"",
		".sbttl \"s\"", ".ident \"gen\"", ".file \"gen.s\"", ".local NAME", ".print \"gen\"", ".cpu arm7tdmi",
		".fpu softvfp", ".eabi_attribute 18, 4", ".loc_mark_labels 0", ".protected NAME", ".internal NAME"};
	std::string name = freshName(g, "other_");
	if (chance(g.s, 50)) {
		std::string line = none[pick(g.s, sizeof none / sizeof none[0])];
		size_t at = line.find("NAME");
		if (at != std::string::npos)
			line.replace(at, 4, name);
		out += name + ":\n\t" + line + "\n";
		return;
	}
	uint64_t value = g.s.rng();
	std::string bytes, line;
	switch (pick(g.s, 8)) {
	case 0:
		line = std::string(chance(g.s, 50) ? ".hword " : chance(g.s, 50) ? ".short " : ".2byte ") +
		       gasExpression(g.s, int64_t(value & 0xFFFF), false);
		bytes = littleEndian(value, 2);
		break;
	case 1:
		line = std::string(chance(g.s, 50) ? ".word " : chance(g.s, 50) ? ".long " : chance(g.s, 50) ? ".int " : ".4byte ") +
		       gasExpression(g.s, int64_t(value & 0xFFFFFFFF), false);
		bytes = littleEndian(value, 4);
		break;
	case 2:
		line = ".asciz \"gen\"";
		bytes = std::string("gen") + '\0';
		break;
	case 3:
		line = ".string \"a\\tb\\\\\\101\\x42\"";
		bytes = std::string("a\tb\\AB") + '\0';
		break;
	case 4: {
		uint64_t count = 1 + pick(g.s, 8);
		line = ".fill " + std::to_string(count) + ", 1, " + std::to_string(value & 0xFF);
		bytes.assign(count, char(value));
		break;
	}
	case 5: {
		uint64_t count = 1 + pick(g.s, 8);
		line = ".zero " + std::to_string(count);
		bytes.assign(count, '\0');
		break;
	}
	case 6:
		line = ".ascii \"\\\"quoted\\\" \\n\", \"two\"";
		bytes = "\"quoted\" \ntwo";
		break;
	default:
		line = ".8byte " + std::to_string(value >> 24);
		bytes = littleEndian(value >> 24, 8);
	}
	out += "\t" + line + "\n";
	g.pieces->push_back({GasPiece::TEXT, 0, 0, "", bytes});
}

// .lsym and .thumb_set, which set a symbol as .set does.
void otherSymbolNames(GasGen& g, std::string& out)
{
	std::string name = freshName(g, "named_");
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	out += (chance(g.s, 50) ? ".lsym " : ".thumb_set ") + name + ", " + gasExpression(g.s, int64_t(offset), false) +
	       "\n" + incbinLine(g, name, size);
	addRomPiece(g, offset, size);
}

} // namespace

std::string labelledSkippedLine(GasGen& g)
{
	const char* const lines[] = {"lab_skipped: .else", "1: .endif", "lab_skipped: .if 1", "2: .elseif 1",
	                             "lab_skipped: .endif"};
	return std::string(lines[pick(g.s, 5)]) + "\n";
}

uint32_t gasPendingBit(const std::string& name)
{
	static const struct {
		const char* name;
		uint32_t bit;
	} names[] = {{"exitm-repeat", GAS_PENDING_EXITM_REPEAT}, {"exitm-break", GAS_PENDING_EXITM_BREAK},
	             {"exitm-macro", GAS_PENDING_EXITM_MACRO},   {"repeat-names", GAS_PENDING_REPEAT_NAMES},
	             {"cond-names", GAS_PENDING_COND_NAMES},     {"mexit", GAS_PENDING_MEXIT},
	             {"forward", GAS_PENDING_FORWARD},           {"absolute", GAS_PENDING_ABSOLUTE},
	             {"skipped-labels", GAS_PENDING_SKIPPED_LABELS}, {"ifc-quotes", GAS_PENDING_IFC_QUOTES},
	             {"symbol-names", GAS_PENDING_SYMBOL_NAMES},
	             {"all", GAS_PENDING_ALL}};
	for (const auto& n : names)
		if (name == n.name)
			return n.bit;
	return 0;
}

void writeForm(GasGen& g, std::string& out)
{
	// The forms the reading follows today are always drawn; the others
	// (GAS_PENDING_*) only where asked for.
	typedef void (*Writer)(GasGen&, std::string&);
	const Writer today[] = {redefinedAfterUse, stringComparison, dataDirective, macroDefinedAgain, otherDirective,
	                        otherDirective};
	const struct {
		uint32_t bit;
		Writer write;
	} pending[] = {{GAS_PENDING_EXITM_REPEAT, repeatLeftAtExitm}, {GAS_PENDING_EXITM_BREAK, repeatWithBreak},
	               {GAS_PENDING_EXITM_MACRO, exitmInMacroRepeat}, {GAS_PENDING_REPEAT_NAMES, otherRepeatNames},
	               {GAS_PENDING_COND_NAMES, otherConditionalNames}, {GAS_PENDING_MEXIT, macroLeftAtMexit},
	               {GAS_PENDING_FORWARD, forwardReference},         {GAS_PENDING_ABSOLUTE, absoluteInclude},
	               {GAS_PENDING_SYMBOL_NAMES, otherSymbolNames}};
	std::vector<Writer> writers(std::begin(today), std::end(today));
	for (const auto& p : pending)
		if (g.s.pending & p.bit)
			writers.push_back(p.write);
	writers[pick(g.s, writers.size())](g, out);
}
