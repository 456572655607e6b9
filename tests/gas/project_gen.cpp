// Whole generated projects: the mix of statements, .rept and .irp blocks,
// includes, comments and strings with directive text, other files, and the
// project around them (base ROM name and bytes, sources, -I, --defsym).
#include <string>

#include "project_parts.h"

namespace {

const char* const OTHER_FILE = "graphics/blob.bin";
const uint64_t OTHER_SIZE = 256;
const char* const ROM_NAMES[] = {"baserom.gba", "baserom_us.gba", "base.gba", "baserom_sa3.gba", "rom/base_us.gba"};
const char* const SOURCE_NAMES[] = {"data/data.s", "data/maps.s", "sound/songs.s", "graphics.s"};
const char* const INCLUDE_DIRS[] = {"include", "asm/include", "inc"};

// Writes one .incbin into the .rept body but records its span once per repetition, because the
// assembler emits the body that often. The count is 0 to 3. With 0 the directive is still in the
// text but no piece is recorded, so a reader that takes the body once is caught.
void rept(GasGen& g, std::string& out)
{
	uint64_t count = pick(g.s, 4), size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	out += ".rept " + gasExpression(g.s, int64_t(count), false) + "\n\t.incbin " + quotedRom(g) + ", " +
	       std::to_string(offset) + ", " + std::to_string(size) + "\n.endr\n";
	for (uint64_t i = 0; i < count; i++)
		addRomPiece(g, offset, size);
}

void irp(GasGen& g, std::string& out)
{
	// One size serves the whole list, since the body names it once and only the offset varies.
	// Pieces are recorded in list order, which is the order the body expands in.
	uint64_t size = 1 + pick(g.s, 64);
	out += ".irp off";
	for (uint64_t n = 1 + pick(g.s, 3); n > 0; n--) {
		uint64_t offset = chooseOffset(g, size);
		out += ", " + gasExpression(g.s, int64_t(offset), true);
		addRomPiece(g, offset, size);
	}
	out += "\n\t.incbin " + quotedRom(g) + ", \\off, " + std::to_string(size) + "\n.endr\n";
}

// Comments that hold directives, which must not be taken.
void comment(GasGen& g, std::string& out)
{
	switch (pick(g.s, 4)) {
	case 0:
		out += "@ " + directiveText(g) + "\n";
		break;
	case 1:
		out += "\t// " + directiveText(g) + "\n";
		break;
	case 2:
		out += "# " + directiveText(g) + "\n";
		break;
	default:
		// No file of this name is generated, so following the .include inside the block comment
		// would fail.
		out += "/*\n" + directiveText(g) + "\n\t.include \"not_there.inc\"\n*/\n";
	}
}

// A string that holds directive text: its bytes are in the object.
void string(GasGen& g, std::string& out)
{
	// The tail puts comment openers and a statement separator inside the quotes, where they are
	// plain characters. The quotes around the ROM name need escaping in the source line, while the
	// recorded piece keeps the unescaped bytes.
	std::string text = directiveText(g) + " @ ; // /* x";
	std::string escaped;
	for (char ch : text)
		escaped += ch == '"' ? "\\\"" : std::string(1, ch);
	out += "\t.ascii \"" + escaped + "\"\n";
	g.pieces->push_back({GasPiece::TEXT, 0, 0, "", text});
}

void include(GasGen& g, std::string& out, int depth)
{
	// The directive gives the bare name but the file is stored under the include directory, so it
	// is found through -I. The nested statements append to the same piece list at this point,
	// which keeps the pieces in assembly order.
	std::string name = freshName(g, "part_") + ".inc";
	out += ".include \"" + name + "\"\n";
	g.includes++;
	std::string text = "@ included\n";
	writeStatements(g, text, 1 + int(pick(g.s, 4)), depth + 1);
	g.p.files.push_back({g.includeDir + "/" + name, text});
}

void otherFile(GasGen& g, std::string& out)
{
	// The file is created on first use and shared by all sources of the project; later calls only
	// draw another span of it.
	if (!g.otherFile) {
		std::string bytes(OTHER_SIZE, '\0');
		for (char& byte : bytes)
			byte = char(g.s.rng());
		g.p.files.push_back({OTHER_FILE, bytes});
		g.otherFile = true;
	}
	// The offset range shrinks as the size grows: size 256 leaves only offset 0, size 1 leaves 0
	// to 255.
	uint64_t size = 1 + pick(g.s, OTHER_SIZE), offset = pick(g.s, OTHER_SIZE - size + 1);
	out += "\t.incbin \"" + std::string(OTHER_FILE) + "\", " + std::to_string(offset) + ", " +
	       std::to_string(size) + "\n";
	g.pieces->push_back({GasPiece::OTHER, offset, size, OTHER_FILE, ""});
}

} // namespace

void writeStatements(GasGen& g, std::string& out, int count, int depth)
{
	for (int i = 0; i < count; i++) {
		// A roll whose depth or include guard fails falls through to the next range, so nesting
		// ends without losing a statement. At depth 3 a roll of 45 becomes a macro call instead of
		// a conditional, and at depth 2 a roll of 94 takes the other file instead of an include.
		uint64_t roll = pick(g.s, 115); // 100 and above: the edge forms
		if (roll < 30)
			writeIncbin(g, out);
		else if (roll < 40)
			writeSymbol(g, out);
		else if (roll < 52 && depth < 3)
			writeConditional(g, out, depth);
		else if (roll < 66)
			writeMacroCall(g, out);
		else if (roll < 72)
			rept(g, out);
		else if (roll < 78)
			irp(g, out);
		else if (roll < 88)
			comment(g, out);
		else if (roll < 92)
			string(g, out);
		else if (roll < 97 && depth < 2 && g.includes < 2)
			include(g, out, depth);
		else if (roll < 100)
			otherFile(g, out);
		else
			writeForm(g, out);
	}
}

GasProject generateGasProject(uint64_t seed, bool large, uint32_t pending)
{
	GasProject p;
	// The generator holds a reference to p, so its helpers fill the project that is returned. The
	// piece list stays null until a source is started below.
	GasGen g{GasGenState(), p, large, INCLUDE_DIRS[seed % 3], {}, nullptr, 0, 0, false};
	g.s.rng.seed(seed);
	g.s.pending = pending;
	p.rom = ROM_NAMES[pick(g.s, 5)];
	// The large size is 17 MiB, which covers the 64 KiB window that chooseOffset uses from
	// 0x1000000. The small one is at least 2048 bytes, so a 256-byte span fits.
	p.romBytes.resize(large ? 0x1100000 : 0x800 + pick(g.s, 0x8000));
	for (char& byte : p.romBytes)
		byte = char(g.s.rng() >> 56);
	p.args.push_back("-mcpu=arm7tdmi");
	if (chance(g.s, 50))
		p.args.insert(p.args.end(), {"-I", g.includeDir});
	else
		p.args.push_back("-I" + g.includeDir);
	if (chance(g.s, 70))
		g.s.defsyms.push_back({"VERSION", int64_t(pick(g.s, 3))});
	if (chance(g.s, 50))
		g.s.defsyms.push_back({"REV", int64_t(pick(g.s, 4))});
	g.s.flagDefined = chance(g.s, 50);
	// The 0x prefix goes before decimal digits, which is right only because REV is at most 3 and
	// reads the same in both bases.
	for (const GasSymbol& d : g.s.defsyms)
		p.args.insert(p.args.end(), {"--defsym", d.name + "=" + (d.name == "REV" ? "0x" : "") + std::to_string(d.value)});
	if (g.s.flagDefined)
		p.args.insert(p.args.end(), {"--defsym", "FLAG=1"});

	uint64_t sources = 1 + pick(g.s, 3);
	for (uint64_t i = 0; i < sources; i++) {
		p.sources.push_back({SOURCE_NAMES[i], {}});
		// Taken again for each source, since the push_back above may move the earlier elements.
		g.pieces = &p.sources.back().pieces;
		// Symbols and macros last for one assembly, so the next source must not refer to them. The
		// --defsym values and the serial number carry on, the latter so that include names stay
		// unique across the project.
		g.s.symbols.clear();
		g.macros.clear();
		g.includes = 0;
		std::string text = "\t.section .data\n";
		writeStatements(g, text, 4 + int(pick(g.s, 10)), 0);
		p.files.push_back({SOURCE_NAMES[i], text});
	}
	return p;
}

std::vector<std::pair<uint64_t, uint64_t>> gasProjectSpans(const GasProject& p)
{
	// Spans are neither merged nor sorted: a .rept of 3 gives three equal entries.
	std::vector<std::pair<uint64_t, uint64_t>> spans;
	for (const GasCaseSource& source : p.sources)
		for (const GasPiece& piece : source.pieces)
			if (piece.kind == GasPiece::ROM)
				spans.emplace_back(piece.offset, piece.size);
	return spans;
}
