// The statements of the generated projects: base-ROM .incbin lines in every
// spelling, symbols, conditionals on --defsym values (with skipped branches
// full of what must not be read), macros with defaults (and quoted
// arguments that bring a comment or a statement into the body), :req,
// :vararg and the field's (\end - \start) wrapper, .rept, .irp, includes under an -I
// directory, comments and strings that hold directive text, other files.
#include <string>

#include "project_parts.h"

std::string quotedRom(const GasGen& g)
{
	return "\"" + g.p.rom + "\"";
}

std::string freshName(GasGen& g, const char* stem)
{
	return stem + std::to_string(g.serial++);
}

uint64_t chooseOffset(GasGen& g, uint64_t size)
{
	uint64_t base = g.large && chance(g.s, 50) ? 0x1000000 : 0;
	uint64_t room = (g.large ? 0x10000 : g.p.romBytes.size()) - size;
	return base + pick(g.s, room + 1);
}

void addRomPiece(GasGen& g, uint64_t offset, uint64_t size)
{
	g.pieces->push_back({GasPiece::ROM, offset, size, "", ""});
}

std::string directiveText(GasGen& g)
{
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	return ".incbin " + quotedRom(g) + ", " + std::to_string(offset) + ", " + std::to_string(size);
}

void writeIncbin(GasGen& g, std::string& out)
{
	uint64_t romSize = g.p.romBytes.size(), size = 1 + pick(g.s, 256), offset = chooseOffset(g, size);
	bool rest = !g.large && chance(g.s, 8);
	if (rest)
		size = romSize - offset;
	std::string line = chance(g.s, 15) ? freshName(g, "label_") + ": " : "\t";
	line += (chance(g.s, 15) ? ".INCBIN " : ".incbin ") + quotedRom(g) + ", ";
	if (chance(g.s, 10))
		line += "/* 0x10, */ ";
	line += gasExpression(g.s, int64_t(offset), false);
	if (!rest)
		line += ", " + gasExpression(g.s, int64_t(size), false);
	if (chance(g.s, 15))
		line += (chance(g.s, 50) ? " @ " : " // ") + directiveText(g);
	out += line + "\n";
	addRomPiece(g, offset, size);
}

void writeSymbol(GasGen& g, std::string& out)
{
	GasSymbol s{freshName(g, "sym_"), int64_t(pick(g.s, g.p.romBytes.size()))};
	std::string value = gasExpression(g.s, s.value, false);
	switch (pick(g.s, 4)) {
	case 0:
		out += ".set " + s.name + ", " + value + "\n";
		break;
	case 1:
		out += ".equ " + s.name + ", " + value + "\n";
		break;
	case 2:
		out += ".equiv " + s.name + ", " + value + "\n";
		break;
	default:
		out += s.name + " = " + value + "\n";
	}
	g.s.symbols.push_back(s);
}

// Text in a branch the assembler skips: none of it may be taken or opened.
static void skipped(GasGen& g, std::string& out)
{
	// Lines that begin with a label are skipped whole, directive and all.
	if ((g.s.pending & GAS_PENDING_SKIPPED_LABELS) && chance(g.s, 30))
		out += labelledSkippedLine(g);
	switch (pick(g.s, 7)) {
	case 0:
		out += "\t" + directiveText(g) + "\n";
		break;
	case 6: // directives that would stop the assembler, and one it does not know
		out += "\t.error \"skipped\"\n\t.err\n\t.abort\n\t.fail 600\n\t.frobnicate 1\n";
		break;
	case 1:
		out += "\t.incbin " + quotedRom(g) + ", undefined_symbol, 4\n";
		break;
	case 2:
		out += "\t.include \"not_there.inc\"\n\t.incbin \"not_there.bin\"\n";
		break;
	case 3:
		out += "\tundefined_macro 1, 2\n";
		break;
	case 4:
		out += ".if undefined_symbol\n\t" + directiveText(g) + "\n.else\n\t" + directiveText(g) + "\n.endif\n";
		break;
	default:
		out += ".rept 3\n\t" + directiveText(g) + "\n.endr\n";
	}
}

void writeConditional(GasGen& g, std::string& out, int depth)
{
	bool truth = false, taken = false;
	out += gasCondition(g.s, truth, true) + "\n";
	auto branch = [&](bool live) {
		if (live)
			writeStatements(g, out, 1 + int(pick(g.s, 2)), depth + 1);
		else
			skipped(g, out);
	};
	branch(truth);
	taken = truth;
	if (chance(g.s, 40)) {
		out += ".elseif " + gasCondition(g.s, truth, false) + "\n";
		branch(!taken && truth);
		taken = taken || truth;
	}
	if (chance(g.s, 60)) {
		out += ".else\n";
		branch(!taken);
	}
	out += ".endif\n";
}

static void defineMacro(GasGen& g, std::string& out)
{
	GasMacro m{freshName(g, "take_"), GasMacroKind(pick(g.s, MACRO_KINDS)), 1 + pick(g.s, 32)};
	const std::string incbin = "\t.incbin " + quotedRom(g) + ", ";
	switch (m.kind) {
	case WITH_DEFAULT:
		out += ".macro " + m.name + " start, len=" + std::to_string(m.defaultSize) + "\n" + incbin +
		       "\\start, \\len\n";
		break;
	case WRAPPER:
		out += ".macro " + m.name + " start, end\n" + incbin + "\\start, (\\end - \\start)\n";
		break;
	case REQUIRED:
		out += ".macro " + m.name + " off:req, len:req\n" + incbin + "\\off, \\len\n";
		break;
	default:
		out += ".macro " + m.name + " len, offsets:vararg\n\t.irp off, \\offsets\n" + incbin +
		       "\\off, \\len\n\t.endr\n";
	}
	out += ".endm\n";
	g.macros.push_back(m);
}

void writeMacroCall(GasGen& g, std::string& out)
{
	if (g.macros.empty() || chance(g.s, 20))
		defineMacro(g, out);
	const GasMacro& m = g.macros[pick(g.s, g.macros.size())];
	auto e = [&](uint64_t v) { return gasExpression(g.s, int64_t(v), true); };
	uint64_t size = 1 + pick(g.s, m.kind == WITH_DEFAULT ? m.defaultSize : 64), offset = chooseOffset(g, size);
	out += "\t" + m.name + " ";
	std::string after; // the bytes that the call emits behind its .incbin
	switch (m.kind) {
	case WITH_DEFAULT:
		if (chance(g.s, 50)) {
			size = m.defaultSize;
			offset = chooseOffset(g, size);
			out += chance(g.s, 50) ? e(offset) : "start=" + e(offset);
		} else if (chance(g.s, 50)) {
			out += e(offset) + ", " + e(size);
		} else if (chance(g.s, 40)) { // a string ends its argument, blanks and all inside
			out += "\"" + gasExpression(g.s, int64_t(offset), false) + "\"" + (chance(g.s, 50) ? "" : " ") + e(size);
		} else if (chance(g.s, 30)) {
			// A quoted argument that brings the rest of the statement into
			// the body: a comment that leaves out the default, or a ";" and
			// a data directive that the default ends.
			std::string both =
			    gasExpression(g.s, int64_t(offset), false) + ", " + gasExpression(g.s, int64_t(size), false);
			switch (pick(g.s, 3)) {
			case 0:
				out += "\"" + both + " @\"";
				break;
			case 1:
				out += "\"" + both + " // x\"";
				break;
			default:
				out += "\"" + both + "; .byte 1\"";
				after = {char(1), char(m.defaultSize)}; // .byte 1, the default
			}
		} else { // apart by a blank, which next to a parenthesis would not part them
			out += std::to_string(offset) + " " + std::to_string(size);
		}
		break;
	case WRAPPER: // the arguments go into (\end - \start) as text
		out += "(" + e(offset) + "), " + e(offset + size);
		break;
	case REQUIRED:
		out += "len=" + e(size) + ", off=" + e(offset);
		break;
	default: {
		out += e(size);
		for (uint64_t n = 1 + pick(g.s, 3); n > 0; n--) {
			out += ", " + e(offset);
			addRomPiece(g, offset, size);
			offset = chooseOffset(g, size);
		}
		out += "\n";
		return;
	}
	}
	out += "\n";
	addRomPiece(g, offset, size);
	if (!after.empty())
		g.pieces->push_back({GasPiece::TEXT, 0, 0, "", after});
}
