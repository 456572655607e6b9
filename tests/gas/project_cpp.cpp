// The C preprocessor's constructs in projects whose sources go through
// `cpp` before the assembler: #define'd offsets and sizes, #if 0 and
// #ifdef around base-ROM directives, #include of a file that holds some.
#include <string>

#include "project_parts.h"

namespace {

void definedOffsets(GasGen& g, std::string& out)
{
	uint64_t size = 1 + pick(g.s, 64), offset = chooseOffset(g, size);
	std::string at = freshName(g, "CPP_AT_"), count = freshName(g, "CPP_SIZE_");
	out += "#define " + at + " " + std::to_string(offset) + "\n#define " + count + " (" +
	       std::to_string(size - 1) + " + 1)\n\t.incbin " + quotedRom(g) + ", " + at + ", " + count + "\n";
	addRomPiece(g, offset, size);
}

void ifZero(GasGen& g, std::string& out)
{
	out += "#if 0\n\t" + directiveText(g) + "\n#endif\n";
}

void ifDefined(GasGen& g, std::string& out, int depth)
{
	std::string flag = freshName(g, "CPP_FLAG_");
	bool defined = chance(g.s, 50);
	if (defined)
		out += "#define " + flag + "\n";
	out += chance(g.s, 50) ? "#ifdef " + flag + "\n" : "#if defined(" + flag + ")\n";
	if (defined)
		writeStatements(g, out, 1 + int(pick(g.s, 2)), depth + 1);
	else
		out += "\t" + directiveText(g) + "\n";
	out += "#else\n";
	if (!defined)
		writeStatements(g, out, 1 + int(pick(g.s, 2)), depth + 1);
	else
		out += "\t" + directiveText(g) + "\n";
	out += "#endif\n";
}

void hashInclude(GasGen& g, std::string& out, int depth)
{
	// Found from the project root by the command's -I.
	std::string name = "data/" + freshName(g, "cpp_part_") + ".inc";
	out += "#include \"" + name + "\"\n";
	g.includes++;
	std::string text = "@ included by cpp\n";
	writeStatements(g, text, 1 + int(pick(g.s, 4)), depth + 1);
	g.p.files.push_back({name, text});
}

} // namespace

void writePreprocessorConstruct(GasGen& g, std::string& out, int depth)
{
	uint64_t roll = pick(g.s, 4);
	if (roll == 0)
		definedOffsets(g, out);
	else if (roll == 1)
		ifZero(g, out);
	else if (roll == 2 && depth < 3)
		ifDefined(g, out, depth);
	else if (depth < 2 && g.includes < 2)
		hashInclude(g, out, depth);
	else
		definedOffsets(g, out);
}
