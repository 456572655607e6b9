// The --gas reading, one construct at a time: each case is a small source
// with the base-ROM spans that the GNU assembler takes from it, worked out
// by hand. Where arm-none-eabi-as is installed, the table is checked
// against it too.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "romquarry/gas/gas.h"
#include "support.h"

namespace {

const uint64_t ROM_SIZE = 0x1000;

struct GasCase {
	const char* name;
	std::string source; // t.s
	std::vector<Span> spans;
	std::vector<std::pair<std::string, std::string>> files = {}; // other files: path, content
	std::vector<std::string> defsyms = {};
	std::vector<std::string> includeDirs = {};
	// Whether the assembler takes the same bytes (false where it refuses
	// the source, or takes bytes of files other than the base ROM).
	bool assemblerAgrees = true;
	std::vector<std::pair<std::string, std::string>> symlinks = {}; // link, target
};

// The case's files, and a base ROM of ROM_SIZE bytes, in the working directory.
void writeCase(const GasCase& c, const std::string& rom)
{
	writeFile("baserom.gba", rom);
	writeFile("t.s", c.source);
	for (const auto& file : c.files)
		writeFile(file.first, file.second);
	for (const auto& link : c.symlinks)
		ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0) << link.first;
}

// `count` labels lab0, lab1, ... with each label whose number is in
// `lookups` looked up by .ifdef right after it is defined (taking one byte
// at its number) and again after the last (one byte at 0x800 and on), and a
// name that was never defined (taking none).
std::string manyLabels(int count, const std::vector<int>& lookups)
{
	std::string text;
	for (int i = 0; i < count; i++) {
		std::string n = std::to_string(i);
		text += "lab" + n + ":\n";
		if (std::find(lookups.begin(), lookups.end(), i) != lookups.end())
			text += ".ifdef lab" + n + "\n.incbin \"baserom.gba\", " + n + ", 1\n.endif\n.ifdef lab" +
			        std::to_string(i + 1) + "\n.incbin \"baserom.gba\", 0, 1\n.endif\n";
	}
	for (size_t k = 0; k < lookups.size(); k++)
		text += ".ifdef lab" + std::to_string(lookups[k]) + "\n.incbin \"baserom.gba\", " + std::to_string(0x800 + k) +
		        ", 1\n.endif\n";
	return text + ".ifdef lab" + std::to_string(count) + "\n.incbin \"baserom.gba\", 0, 1\n.endif\n";
}

// .eqv symbols e0 to e`last`, each standing for the next, the last for
// NOPE; B set to e0 while NOPE is not defined, then NOPE set to 1 and 2:
// B takes the first.
std::string nestedEqvs(int last)
{
	std::string text;
	for (int i = 0; i < last; i++)
		text += ".eqv e" + std::to_string(i) + ", e" + std::to_string(i + 1) + "\n";
	return text + ".eqv e" + std::to_string(last) + ", NOPE\nB = e0\nNOPE = 1\nNOPE = 2\n.incbin \"baserom.gba\", B, 1\n";
}

const std::vector<GasCase>& cases()
{
	static const std::vector<GasCase> table = {
		{"plain", ".incbin \"baserom.gba\", 0x10, 0x20\n", {{0x10, 0x20}}},
		{"no size takes the rest", ".incbin \"baserom.gba\", 0xFF0\n", {{0xFF0, 0x10}}},
		{"no offset takes it all", ".incbin \"baserom.gba\"\n", {{0, 0x1000}}},
		{"offset 0", ".incbin \"baserom.gba\", 0, 4\n", {{0, 4}}},
		{"empty operands are 0", ".incbin \"baserom.gba\", , 4\n", {{0, 4}}},
		{"skip at the end takes nothing", ".incbin \"baserom.gba\", 0x1000\n", {{0x1000, 0}}},
		{"upper-case directive", "\t.INCBIN \"baserom.gba\", 1, 2\n\t.InCbIn \"baserom.gba\", 3, 4\n", {{1, 2}, {3, 4}}},
		{"blanks around commas", ".incbin   \"baserom.gba\"  ,  5  ,  6  \n", {{5, 6}}},
		{"last line without newline", ".incbin \"baserom.gba\", 7, 8", {{7, 8}}},
		{"carriage returns", ".incbin \"baserom.gba\", 7, 8\r\n.incbin \"baserom.gba\", 9, 1\r\n", {{7, 8}, {9, 1}}},
		{"number forms", ".incbin \"baserom.gba\", 010, 0b11\n.incbin \"baserom.gba\", 0X1f, 12\n", {{8, 3}, {0x1F, 12}}},
		{"character constants", ".incbin \"baserom.gba\", 'a, '\\n\n.incbin \"baserom.gba\", '\\\\, 1\n",
		 {{0x61, 10}, {0x5C, 1}}},
		{"expressions", ".incbin \"baserom.gba\", 0x76368-0x76360+0x100, (5*8)*3\n", {{0x108, 120}}},
		{"precedence", ".incbin \"baserom.gba\", 1 + 2 * 3 << 1, 3 + 1 & 2\n", {{13, 3}}},
		{"comparisons give -1", ".incbin \"baserom.gba\", -(2 > 1) + (3 == 3) + 10, (1 < 2) & 5\n", {{10, 5}}},
		{"logical operators", ".incbin \"baserom.gba\", (2 && 3) + (0 || 0) + (1 || 0 && 0), !0 + !7 + 1\n", {{2, 2}}},
		{"signed division", ".incbin \"baserom.gba\", 100 + -7 / 2, 100 % 7 + -7 % 2 + 2\n", {{97, 3}}},
		{"or-not and xor", ".incbin \"baserom.gba\", (6 ! -2) + (5 ^ 1), ~-5\n", {{11, 4}}},
		{"or-not then not is xor", ".incbin \"baserom.gba\", 6 ! !3, 1\n", {{5, 1}}},
		{"shift is logical", ".incbin \"baserom.gba\", -1 >> 60, 1 << 3\n", {{15, 8}}},
		{"at-sign comment", ".incbin \"baserom.gba\", 1, 1 @ .incbin \"baserom.gba\", 2, 2\n@ .incbin \"baserom.gba\", 3, 3\n",
		 {{1, 1}}},
		{"slash-slash comment", "// .incbin \"baserom.gba\", 2, 2\n.incbin \"baserom.gba\", 1, 1 // x\n", {{1, 1}}},
		{"hash at line start", "# .incbin \"baserom.gba\", 2, 2\n.incbin \"baserom.gba\", 1, 1\n", {{1, 1}}},
		{"block comment across lines",
		 "/* .incbin \"baserom.gba\", 2, 2\n.incbin \"baserom.gba\", 3, 3\n*/ .incbin \"baserom.gba\", 1, 1\n", {{1, 1}}},
		{"block comment inside a line", ".incbin \"baserom.gba\", /* 9, */ 4, 1\n", {{4, 1}}},
		{"semicolons", ".incbin \"baserom.gba\", 1, 1 ; .incbin \"baserom.gba\", 2, 2;.incbin \"baserom.gba\", 3, 3\n",
		 {{1, 1}, {2, 2}, {3, 3}}},
		{"comment characters in strings", ".ifnes \"@;/*\", \"\" ; .incbin \"baserom.gba\", 1, 1 ; .endif\n", {{1, 1}}},
		{"escapes in the file name", ".incbin \"base\\162om.gba\", 1, 1\n.incbin \"base\\x72om.gba\", 2, 1\n",
		 {{1, 1}, {2, 1}}},
		{"labels in front", "a: .incbin \"baserom.gba\", 1, 1\nb: c: .incbin \"baserom.gba\", 2, 1\n1: .incbin \"baserom.gba\", 3, 1\n",
		 {{1, 1}, {2, 1}, {3, 1}}},
		{"labels looked up as they are defined", manyLabels(3000, {0, 40, 41, 700, 2999}),
		 {{0, 1}, {40, 1}, {41, 1}, {700, 1}, {2999, 1}, {0x800, 1}, {0x801, 1}, {0x802, 1}, {0x803, 1}, {0x804, 1}}},
		{"global label", "gThing:: .incbin \"baserom.gba\", 1, 1\n", {{1, 1}}, {}, {}, {}, false},
		{"other files passed over",
		 ".incbin \"other.bin\", 0, 1\n.incbin \"missing.bin\", 0, 1\n.incbin \"baserom.gba\", 1, 1\n", {{1, 1}},
		 {{"other.bin", "xy"}}, {}, {}, false},
		{"a copy of the base ROM is another file", ".incbin \"copy.gba\", 0, 1\n", {}, {{"copy.gba", romBytes(ROM_SIZE)}},
		 {}, {}, false},
		{"the base ROM under another name", ".incbin \"sub/../baserom.gba\", 5, 1\n", {{5, 1}}, {{"sub/x", ""}}},
		{"the base ROM through an include directory", ".incbin \"rom.gba\", 2, 1\n", {{2, 1}}, {{"dir/x", ""}}, {},
		 {"dir"}, true, {{"dir/rom.gba", "../baserom.gba"}}},
		{"set, equ, assignment", ".set a, 4\n.equ b, a * 2\nc = a + b\n.incbin \"baserom.gba\", a + b, c\n", {{12, 12}}},
		{"symbols set again", "a = 1\n.incbin \"baserom.gba\", a, 1\na = 2\n.incbin \"baserom.gba\", a, 1\n", {{1, 1}, {2, 1}}},
		{"symbol defined later", ".set a, b + 1\nb = 2\n.incbin \"baserom.gba\", a, 1\n", {{3, 1}}},
		{"equiv", ".equiv a, 6\n.incbin \"baserom.gba\", a, 1\n", {{6, 1}}},
		{"eqv is evaluated at each use",
		 ".eqv e, c * 2\nc = 1\n.incbin \"baserom.gba\", e, 1\nc = 3\n.incbin \"baserom.gba\", e, 1\n", {{2, 1}, {6, 1}}},
		{"symbol set to eqvs nested 1000 deep", nestedEqvs(999), {{1, 1}}},
		{"defsym", ".incbin \"baserom.gba\", X, Y\n", {{0x10, 8}}, {}, {"X=0x10", "Y=010"}},
		{"defsym values are numbers", ".incbin \"baserom.gba\", X, 1\n", {{1, 1}}, {}, {"X=1+2"}},
		{"if", ".if 1\n.incbin \"baserom.gba\", 1, 1\n.endif\n.if 0\n.incbin \"baserom.gba\", 2, 1\n.endif\n", {{1, 1}}},
		{"else and elseif",
		 ".if V == 1\n.incbin \"baserom.gba\", 1, 1\n.elseif V == 2\n.incbin \"baserom.gba\", 2, 1\n"
		 ".elseif V == 2\n.incbin \"baserom.gba\", 3, 1\n.else\n.incbin \"baserom.gba\", 4, 1\n.endif\n",
		 {{2, 1}}, {}, {"V=2"}},
		{"nested conditions", ".if 0\n.if 1\n.incbin \"baserom.gba\", 1, 1\n.else\n.incbin \"baserom.gba\", 2, 1\n.endif\n"
		                      ".else\n.incbin \"baserom.gba\", 3, 1\n.endif\n", {{3, 1}}},
		{"ifdef family", ".ifdef A\n.incbin \"baserom.gba\", 1, 1\n.endif\n.ifndef B\n.incbin \"baserom.gba\", 2, 1\n.endif\n"
		                 ".ifnotdef A\n.incbin \"baserom.gba\", 3, 1\n.endif\n", {{1, 1}, {2, 1}}, {}, {"A=0"}},
		{"numeric ifs",
		 ".ifeq 0\n.incbin \"baserom.gba\", 1, 1\n.endif\n.ifne 0\n.incbin \"baserom.gba\", 2, 1\n.endif\n"
		 ".ifgt -1\n.incbin \"baserom.gba\", 3, 1\n.endif\n.ifge 0\n.incbin \"baserom.gba\", 4, 1\n.endif\n"
		 ".iflt -1\n.incbin \"baserom.gba\", 5, 1\n.endif\n.ifle 1\n.incbin \"baserom.gba\", 6, 1\n.endif\n",
		 {{1, 1}, {4, 1}, {5, 1}}},
		{"string ifs",
		 ".ifc a,a\n.incbin \"baserom.gba\", 1, 1\n.endif\n.ifnc a, A\n.incbin \"baserom.gba\", 2, 1\n.endif\n"
		 ".ifeqs \"x\", \"x\"\n.incbin \"baserom.gba\", 3, 1\n.endif\n.ifnes \"x\", \"x\"\n.incbin \"baserom.gba\", 4, 1\n.endif\n"
		 ".ifb\n.incbin \"baserom.gba\", 5, 1\n.endif\n.ifnb x\n.incbin \"baserom.gba\", 6, 1\n.endif\n",
		 {{1, 1}, {2, 1}, {3, 1}, {5, 1}, {6, 1}}},
		{"ifc splits at the first comma, quotes or not",
		 ".ifc \"a,b\",\"a,b\"\n.incbin \"baserom.gba\", 1, 1\n.endif\n"
		 ".ifc \"x\\\" y\", \"x\\\" y\"\n.incbin \"baserom.gba\", 2, 1\n.endif\n",
		 {{2, 1}}},
		{"macro with a default", ".macro m a, b=4\n.incbin \"baserom.gba\", \\a, \\b\n.endm\nm 1\nm 2, 3\nm 5 6\n",
		 {{1, 4}, {2, 3}, {5, 6}}},
		{"macro arguments by name", ".macro m a, b\n.incbin \"baserom.gba\", \\a, \\b\n.endm\nm b=2, a=7\n", {{7, 2}}},
		{"macro argument with blanks around operators", ".macro m a, b=1\n.incbin \"baserom.gba\", \\a, \\b\n.endm\nm 1 + 2\n",
		 {{3, 1}}},
		{"macro with the size as a difference",
		 ".macro blob start, end\n.incbin \"baserom.gba\", \\start, (\\end - \\start)\n.endm\nblob 0x100, 0x140\n",
		 {{0x100, 0x40}}},
		{"required parameter", ".macro m a:req\n.incbin \"baserom.gba\", \\a, 1\n.endm\nm 9\n", {{9, 1}}},
		{"vararg parameter", ".macro m a, r:vararg\n.irp x, \\r\n.incbin \"baserom.gba\", \\a + \\x, 1\n.endr\n.endm\nm 10, 1, 2\n",
		 {{11, 1}, {12, 1}}},
		{"concatenation", ".macro m p\n.incbin \"baserom.gba\", 0x\\p\\()0, 1\n.endm\nm 2\n", {{0x20, 1}}},
		{"macro call count", ".macro m\n.incbin \"baserom.gba\", \\@, 1\n.endm\nm\nm\n", {{0, 1}, {1, 1}}},
		{"macro names in any case", ".macro Blob\n.incbin \"baserom.gba\", 1, 1\n.ENDM\nblob\nBLOB\n", {{1, 1}, {1, 1}}},
		{"exitm", ".macro m\n.incbin \"baserom.gba\", 1, 1\n.exitm\n.incbin \"baserom.gba\", 2, 1\n.endm\nm\n", {{1, 1}}},
		{"purgem", ".macro m\n.incbin \"baserom.gba\", 1, 1\n.endm\n.purgem m\n.macro m\n.incbin \"baserom.gba\", 2, 1\n.endm\nm\n",
		 {{2, 1}}},
		{"recursive macro", ".macro m n\n.if \\n\n.incbin \"baserom.gba\", \\n, 1\nm \\n-1\n.endif\n.endm\nm 3\n",
		 {{3, 1}, {2, 1}, {1, 1}}},
		{"rept", ".rept 3\n.incbin \"baserom.gba\", 1, 1\n.endr\n.rept 0\n.incbin \"baserom.gba\", 2, 1\n.endr\n",
		 {{1, 1}, {1, 1}, {1, 1}}},
		{"rept passes that only count", "n = 0\n.rept 3\n\t.global g\n\tn = n + 1\n.endr\n.incbin \"baserom.gba\", n, 1\n",
		 {{3, 1}}},
		{"rept on one line", ".rept 2 ; .incbin \"baserom.gba\", 4, 1 ; .endr\n", {{4, 1}, {4, 1}}},
		{"irp", ".irp x, 1, 2, 3\n.incbin \"baserom.gba\", \\x, 1\n.endr\n", {{1, 1}, {2, 1}, {3, 1}}},
		{"irpc", ".irpc c, 579\n.incbin \"baserom.gba\", \\c, 1\n.endr\n", {{5, 1}, {7, 1}, {9, 1}}},
		{"irp and irpc without commas", ".irp x 1 2\n.incbin \"baserom.gba\", \\x, 1\n.endr\n.irpc c 34\n.incbin \"baserom.gba\", \\c, 1\n.endr\n",
		 {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
		{"nested repeats", ".rept 2\n.irp x, 1, 2\n.incbin \"baserom.gba\", \\x, 1\n.endr\n.endr\n",
		 {{1, 1}, {2, 1}, {1, 1}, {2, 1}}},
		{"include", ".include \"inc.s\"\n.incbin \"baserom.gba\", N, 1\n", {{1, 1}, {2, 1}},
		 {{"inc.s", ".incbin \"baserom.gba\", 1, 1\nN = 2\n"}}},
		{"include from an include directory, not beside the includer", ".include \"sub/a.s\"\n", {{3, 1}},
		 {{"sub/a.s", ".include \"b.s\"\n"}, {"sub/b.s", ".incbin \"baserom.gba\", 1, 1\n"},
		  {"dir/b.s", ".incbin \"baserom.gba\", 3, 1\n"}},
		 {}, {"dir"}},
		{"end", ".incbin \"baserom.gba\", 1, 1\n.end\n.incbin \"baserom.gba\", 2, 1\n", {{1, 1}}},
		{"end inside an include", ".include \"inc.s\"\n.incbin \"baserom.gba\", 2, 1\n", {{1, 1}},
		 {{"inc.s", ".incbin \"baserom.gba\", 1, 1\n.end\n"}}},
		{"everything else passed over", "\tmov r0, #1 @ .incbin\n.byte 1, 2\n.word label\n.cfi_startproc\n.incbin \"baserom.gba\", 1, 1\n",
		 {{1, 1}}, {}, {}, {}, false},
	};
	return table;
}

// The spans that gasAssemble takes from the case's t.s, in a scratch
// directory with the case's files and a base ROM of ROM_SIZE bytes.
std::vector<Span> spansOf(const GasCase& c)
{
	InScratchDir here;
	writeCase(c, romBytes(ROM_SIZE));
	BaseRom rom;
	EXPECT_TRUE(openBaseRom(rom, "baserom.gba"));
	GasSettings settings{&c.includeDirs, &c.defsyms, &rom, false};
	SourceList opened;
	GasResult result;
	gasAssemble(settings, "t.s", opened, result);
	closeBaseRom(rom);
	std::vector<Span> spans;
	for (const GasSpan& span : result.spans)
		spans.push_back({uint32_t(span.offset), span.size});
	return spans;
}

TEST(GasReading, EachConstructTakesItsSpans)
{
	for (const GasCase& c : cases())
		EXPECT_EQ(spansOf(c), c.spans) << c.name;
}

// `count` symbols, each standing for the next one twice over, the last for 1:
// the first comes to 2 to the power of `count`.
std::string doublingSymbols(int count)
{
	std::string text;
	for (int i = 0; i < count; i++)
		text += ".eqv s" + std::to_string(i) + ", s" + std::to_string(i + 1) + " + s" + std::to_string(i + 1) + "\n";
	return text + "s" + std::to_string(count) + " = 1\n";
}

// What a case that could run away may take in a child: 15 seconds, where it
// needs milliseconds, and, where no sanitizer has reserved its shadow
// memory, 1 GiB of address space.
void limitChild()
{
	alarm(15);
#if !UNDER_ADDRESS_SANITIZER
	rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
	setrlimit(RLIMIT_AS, &limit);
#endif
}

// Sources that would not end in a lifetime, or would take all memory, if the
// reading did the same work again each time it is asked for or kept what it
// can find again: a repeat whose passes change nothing (3.6 GB of text that
// the assembler writes out before it assembles it), symbols whose
// expressions name others many times over (on which the assembler runs out
// of memory; the case table holds a shorter chain against it), a chain of
// symbols each set to the one before, on a symbol defined after it (the
// case table holds shorter ones), and a macro call with many arguments for
// a :vararg parameter.
TEST(GasReading, SourcesThatCouldRunAwayEnd)
{
	std::string manyArguments = ".macro m a, r:vararg\n.incbin \"baserom.gba\", \\a, 1\n.endm\nm 1";
	for (int i = 0; i < 50000; i++)
		manyArguments += ", 2";
	const GasCase table[] = {
		{"repeat of instructions", ".rept 0xC000000\n\tnop\n1: mov r0, r1\n.endr\n.incbin \"baserom.gba\", 1, 2\n",
		 {{1, 2}}},
		{"repeat of a repeat of instructions", ".rept 0x8000000\n.rept 0x100\nnop\n.endr\n.endr\n.incbin \"baserom.gba\", 3, 1\n",
		 {{3, 1}}},
		{"symbols that name others twice", doublingSymbols(60) + ".incbin \"baserom.gba\", s0 >> 50, s2 >> 50\n",
		 {{1024, 256}}},
		{"a chain of symbols each set to the one before",
		 "n = NOPE\n.rept 200000\nn = n + 1\n.endr\n.incbin \"baserom.gba\", n - NOPE - 199999, 1\n"
		 "NOPE = 2 - 200000\n.incbin \"baserom.gba\", n, 1\n",
		 {{1, 1}, {2, 1}}},
		{"many arguments for a vararg parameter", manyArguments + "\n", {{1, 1}}},
	};
	for (const GasCase& c : table) {
		EXPECT_EXIT(
		    {
			    limitChild();
			    exit(spansOf(c) == c.spans ? 0 : 2);
		    },
		    testing::ExitedWithCode(0), "")
		    << c.name;
	}
}

TEST(GasReading, TheAssemblerTakesTheSameBytes)
{
	std::string as = findOnPath("arm-none-eabi-as");
	if (as.empty())
		GTEST_SKIP() << "arm-none-eabi-as is not installed";
	std::string objcopy = as.substr(0, as.size() - 2) + "objcopy";
	std::string rom = romBytes(ROM_SIZE);
	for (const GasCase& c : cases()) {
		if (!c.assemblerAgrees)
			continue;
		InScratchDir here;
		writeCase(c, rom);
		std::vector<std::string> args{"-o", "t.o"};
		for (const std::string& d : c.defsyms)
			args.insert(args.end(), {"--defsym", d});
		for (const std::string& d : c.includeDirs)
			args.insert(args.end(), {"-I", d});
		args.push_back("t.s");
		RunResult assembled = run(as, args);
		ASSERT_EQ(assembled.status, 0) << c.name << "\n" << assembled.err;
		ASSERT_EQ(run(objcopy, {"-O", "binary", "-j", ".text", "t.o", "t.bin"}).status, 0) << c.name;
		std::string expected;
		for (const Span& span : c.spans)
			expected += rom.substr(span.first, span.second);
		EXPECT_EQ(fileExists("t.bin") ? readFile("t.bin") : std::string(), expected) << c.name;
	}
}

} // namespace
