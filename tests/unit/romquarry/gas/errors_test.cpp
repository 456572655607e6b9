// What the --gas reading refuses: each case is a small source and the whole
// message that ends the run, with status 1.
#include <cerrno>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/fail.h"
#include "romquarry/gas/gas.h"
#include "romquarry/messages/messages.h"
#include "support.h"

namespace {

// One row of the table behind EachEndsTheRunWithItsMessage. Members with a default can be left out
// only from the end, so a row that is after fatalWarnings alone writes {}, {}, true to step over
// files and defsyms.
struct ErrorCase {
	const char* name;
	std::string source; // t.s
	// All that the run writes to standard error, not a part of it. The place of the error comes
	// first where there is one; lines indented by two spaces add detail, and open calls and
	// repeats are listed innermost first.
	std::string message;
	// Path and content of the other files, written before the run. A path with a slash also serves
	// to get a directory: x.s/y is there so that x.s is one. A plain file f is what makes f/x.s
	// fail with "Not a directory".
	std::vector<std::pair<std::string, std::string>> files = {};
	// Meant in the form SYM=VALUE. The one row that sets this gives X without a value, and its
	// message has no file and line, as no source is at fault.
	std::vector<std::string> defsyms = {};
	// Makes a warning end the run, with "(warnings are fatal)" behind its text. Without it the
	// warning is printed and the reading goes on, as AWarningAloneGoesOn shows for a count of
	// zero.
	bool fatalWarnings = false;
	// Searched in order, behind the project root. A directory that has the wanted name ends the
	// search instead of being passed over: with a and b here, a/x.s is refused although b/x.s is a
	// file.
	std::vector<std::string> includeDirs = {};
};

// The tail of the messages about values that are not known while reading. The comma joins it to
// the name of what was asked for, and the newline lets context lines follow directly, as the
// .exitm row does with its "macro called from here".
const std::string ADDRESS = ", an address that only the assembler knows\n";
const std::string LEFT_OPEN = "a value put into a macro's or repeat's body leaves a string or character constant open "
                              "at the end of a line, where the assembler reads on into what follows: this reading "
                              "does not follow it\n";
// A whole message but for its file and line, which the rows put in front. The second way to reach
// it is a macro argument "# 5" that becomes a line of its own in the body.
const std::string MARKER =
    "a line marker (`# LINE') behind `;' or put in by a macro's or repeat's values, which this reading does not follow\n";

// `depth` .rept 1 blocks, each inside the one before, around an .incbin.
std::string nestedRepeats(int depth)
{
	// The text has 2 * depth + 1 lines, a .rept and an .endr for each level and the .incbin
	// between them, so 203 for a depth of 101. repeatedFrom has that number written into it and
	// must change along with the lines made here.
	std::string text;
	for (int i = 0; i < depth; i++)
		text += ".rept 1\n";
	// With one pass at each level the .incbin is met once at any depth, so the nesting is the only
	// thing that grows.
	text += ".incbin \"baserom.gba\", 1, 1\n";
	for (int i = 0; i < depth; i++)
		text += ".endr\n";
	return text;
}

// The context lines of a message inside `depth` nested repeats that start
// at line 204, behind 203 lines of others.
std::string repeatedFrom(int depth)
{
	std::string text;
	// Counts down because the innermost repeat is named first.
	for (int line = depth; line > 0; line--)
		text += "  t.s:" + std::to_string(203 + line) + ": repeated from here\n";
	return text;
}

// The message that stops expansions growing past what memory may hold, met
// at `line`, and the macro calls that led there.
std::string tooMuchText(int line, const std::string& calls)
{
	// The call or repeat at this line is the one whose text would go past the limit. It is not
	// open yet, so it is not among the calls; for the .irp at the top of t.s nothing else is open
	// and they are empty.
	return "t.s:" + std::to_string(line) +
	       ": the macro calls and repeats open here would hold more than 32 MiB of text: does a macro call itself "
	       "with an argument that grows?\n" +
	       calls;
}

std::string repeated(const std::string& text, int times)
{
	// The .irp row takes 33 copies of a parameter that stands for 1 << 20 bytes, or 1 MiB, so a
	// single pass comes to a little over 33 MiB and goes past the limit of 32 without any nesting.
	std::string out;
	for (int i = 0; i < times; i++)
		out += text;
	return out;
}

// .eqv symbols e0 to e`last`, each standing for the next, the last for an
// undefined symbol, and B set to e0.
std::string nestedEqvs(int last)
{
	std::string text;
	for (int i = 0; i < last; i++)
		text += ".eqv e" + std::to_string(i) + ", e" + std::to_string(i + 1) + "\n";
	// NOPE has to be undefined when B is set, so that e0 has no constant value at that point; the
	// row defines it only behind this text.
	return text + ".eqv e" + std::to_string(last) + ", NOPE\nB = e0\n";
}

std::string calledFrom(int line, int times)
{
	return repeated("  t.s:" + std::to_string(line) + ": macro called from here\n", times);
}

const std::vector<ErrorCase>& errorCases()
{
	// Some numbers in the messages are worked out from the row. 4000 + 97 = 4097 ends one byte
	// past the 4096 of the ROM, at 0x1001, and a skip of 4097 without a count leaves 4096 - 4097 =
	// -1. An odd number of minus signs, 1,001, makes 1 into -1. In the last .ifeqs row 'b is read
	// as its character code, 98, so the junk starts with 9. The repeated line n = n + 1 is 10
	// bytes with its newline.
	static const std::vector<ErrorCase> table = {
		{"undefined symbol", ".incbin \"baserom.gba\", nope, 1\n", "t.s:1: symbol `nope' is not defined\n"},
		{"undefined symbol in the size", "\n.incbin \"baserom.gba\", 1, SIZE\n", "t.s:2: symbol `SIZE' is not defined\n"},
		{"label", "here:\n.incbin \"baserom.gba\", here, 1\n", "t.s:2: this needs the value of the label `here'" + ADDRESS},
		{"current address", ".incbin \"baserom.gba\", ., 1\n", "t.s:1: this needs the value of `.' (the current address)" + ADDRESS},
		{"label difference", "a: b: .incbin \"baserom.gba\", 0, b - a\n", "t.s:1: this needs the value of the label `b'" + ADDRESS},
		{"local label", "1: .incbin \"baserom.gba\", 1b, 1\n",
		 "t.s:1: this needs the value of the local label reference `1b'" + ADDRESS},
		{"symbol set to a label", "a:\n.set b, a + 4\n.incbin \"baserom.gba\", b, 1\n",
		 "t.s:3: this needs the value of the label `a'" + ADDRESS},
		// n is worked out while NOPE is not defined (n - NOPE is 2), and
		// again once the name NOPE stands for something.
		{"chain on a name defined as a label later",
		 "n = NOPE\nn = n + 1\nn = n + 1\n.incbin \"baserom.gba\", n - NOPE, 1\nNOPE:\n.incbin \"baserom.gba\", n, 1\n",
		 "t.s:6: this needs the value of the label `NOPE'" + ADDRESS},
		{"symbol set to an eqv of an operation on a symbol not defined",
		 ".eqv A, Q * 2\nB = A + 1\nQ = 2\n.incbin \"baserom.gba\", B, 1\n",
		 "t.s:4: symbol `B' is set at t.s:2 to an expression that names the .eqv `A', which `Q', not defined there, "
		 "keeps from being a constant: what the assembler makes of that is not followed\n"},
		{"symbol set to an eqv of an eqv of a symbol not defined",
		 ".eqv P, Q\n.eqv A, P - 1\n.set B, A\nQ = 2\n.incbin \"baserom.gba\", B, 1\n",
		 "t.s:5: symbol `B' is set at t.s:3 to an expression that names the .eqv `A', which `Q', not defined there, "
		 "keeps from being a constant: what the assembler makes of that is not followed\n"},
		{"symbol set to an eqv of an eqv of a symbol not defined, named in an eqv",
		 ".eqv P, Q\n.eqv A, P - 1\n.set B, A\nQ = 2\n.eqv C, B + 1\n.incbin \"baserom.gba\", C, 1\n",
		 "t.s:6: symbol `B' is set at t.s:3 to an expression that names the .eqv `A', which `Q', not defined there, "
		 "keeps from being a constant: what the assembler makes of that is not followed\n"},
		{"eqv that data may have named before, taken at two values",
		 ".long A\n.eqv A, Q\nQ = 1\nQ = 2\n.incbin \"baserom.gba\", A, 1\n",
		 "t.s:5: the value of `A' depends on whether an instruction or data, which this reading passes over, named "
		 "an .eqv before its definition, where the assembler takes the .eqv with its symbols as they were there\n"},
		{"symbol set to an eqv that data may have named before, taken at two values",
		 "mov r0, #A\n.eqv A, Q\nQ = 1\nQ = 2\nB = A + 0\n.incbin \"baserom.gba\", B, 1\n",
		 "t.s:6: the value of `A' depends on whether an instruction or data, which this reading passes over, named "
		 "an .eqv before its definition, where the assembler takes the .eqv with its symbols as they were there\n"},
		{"symbol set to an operation that another symbol plus a number made the assembler work out",
		 "C = Q * 2\nD = C + 0\nQ = 1\n.incbin \"baserom.gba\", C, 1\n",
		 "t.s:4: bad or irreducible absolute expression\n"},
		{"symbol set to another plus a number, an operation worked out at once",
		 "C = Q * 2\n.equ D, (C) - 1\nQ = 1\n.incbin \"baserom.gba\", D, 1\n",
		 "t.s:4: symbol `D' is set at t.s:2 to `C' plus a number, where the assembler works out `C', an operation on "
		 "symbols not defined there, at once: what it makes of that is not followed\n"},
		{"symbol set to eqvs nested too deep", nestedEqvs(1000) + "NOPE = 1\n.incbin \"baserom.gba\", B, 1\n",
		 "t.s:1004: symbol `B' is set at t.s:1002 to an expression that names .eqv symbols nested more than 1000 "
		 "deep, which is not followed\n"},
		{"chain on a name set under a condition on addresses later",
		 "n = NOPE\nn = n + 1\n.incbin \"baserom.gba\", n - NOPE, 1\n.if .\nNOPE = 2\n.endif\nNOPE = 3\n"
		 ".incbin \"baserom.gba\", n, 1\n",
		 "t.s:8: symbol `NOPE' is set at t.s:5 under the condition at t.s:4, but this needs the value of `.' (the "
		 "current address)" + ADDRESS},
		{"past the end", ".incbin \"baserom.gba\", 4000, 97\n", "t.s:1: skip (4000) or count (97) invalid for file size (4096)\n"
		 "  the span of 0x61 bytes at 0xFA0 ends at 0x1001\n"
		 "  baserom.gba has 0x1000 bytes: is it the ROM that the project is built from?\n"},
		{"skip past the end", ".incbin \"baserom.gba\", 4097\n", "t.s:1: skip (4097) or count (-1) invalid for file size (4096)\n"},
		{"negative skip", ".incbin \"baserom.gba\", -1, 2\n", "t.s:1: skip (-1) or count (2) invalid for file size (4096)\n"},
		{"negative count", ".incbin \"baserom.gba\", 0, -1\n", "t.s:1: skip (0) or count (-1) invalid for file size (4096)\n"},
		{"junk after the count", ".incbin \"baserom.gba\", 1, 2, 3\n",
		 "t.s:1: junk at end of line, first unrecognized character is `,'\n"},
		{"no comma", ".incbin \"baserom.gba\" 1, 2\n", "t.s:1: junk at end of line, first unrecognized character is `1'\n"},
		{"unclosed parenthesis", ".incbin \"baserom.gba\", (1, 2\n", "t.s:1: missing `)'\n"},
		{"malformed number", ".incbin \"baserom.gba\", 12ab, 2\n", "t.s:1: malformed number `12a'\n"},
		{"octal with an 8", ".incbin \"baserom.gba\", 08, 2\n", "t.s:1: malformed number `08'\n"},
		{"number too large", ".incbin \"baserom.gba\", 0x10000000000000000, 2\n",
		 "t.s:1: the number 0x10000000000000000 does not fit in 64 bits\n"},
		{"file name without quotes", ".incbin baserom.gba, 1, 2\n", "t.s:1: .incbin needs the name of a file, in double quotes\n"},
		{"include not found", "\n\n.include \"nope.s\"\n", "t.s:3: unable to open file \"nope.s\" for reading\n  No such file or directory\n"
		 "  looked in: the project root\n  hint: add -I with the directory that holds nope.s\n"},
		{"include not found beside the includer", ".include \"sub/a.s\"\n", "sub/a.s:1: unable to open file \"b.s\" for reading\n  No such file or directory\n"
		 "  included from t.s:1\n  looked in: the project root\n  hint: sub/b.s is in the project: add -I sub\n",
		 {{"sub/a.s", ".include \"b.s\"\n"}, {"sub/b.s", ""}}},
		{"error in an include", ".include \"inc.s\"\n", "inc.s:2: symbol `x' is not defined\n",
		 {{"inc.s", "\n.incbin \"baserom.gba\", x, 1\n"}}},
		{"macro left open", ".macro m\n.incbin \"baserom.gba\", 1, 1\n", "t.s:1: .macro is not closed by .endm\n"},
		{"rept left open", "\n.rept 2\n", "t.s:2: .rept is not closed by .endr\n"},
		{"irp left open", ".irp x, 1\n.endm\n", "t.s:1: .irp is not closed by .endr\n"},
		{"if left open", ".if 1\n.if 0\n.endif\n", "t.s:1: .if is not closed by .endif\n"},
		{"endif without if", ".endif\n", "t.s:1: .endif without .if\n"},
		{"end inside an open if", ".if 1\n.incbin \"baserom.gba\", 1, 1\n.end\n.endif\n",
		 "t.s:1: .if is not closed by .endif\n"},
		{"repeats nested as deep as the assembler allows, and one more", nestedRepeats(101) + nestedRepeats(102), "t.s:305: macros nested too deeply\n" + repeatedFrom(101)},
		{"a macro that calls itself with its argument twice",
		 ".macro grow x\n\tgrow \\x\\x\n.endm\n\tgrow a\n", tooMuchText(2, calledFrom(2, 22) + calledFrom(4, 1))},
		{"an .irp whose pass repeats a long value", ".irp x, " + std::string(1 << 20, 'v') + "\n" +
		     repeated("\\x ", 33) + "\n" + ".endr\n", tooMuchText(1, "")},
		{"repeat count beyond what the assembler can write out", "n = 0\n.rept 100000000000\nn = n + 1\n.endr\n",
		 "t.s:2: .rept of 100000000000 passes over 10 bytes: more than 4 GiB of text, which the assembler writes out "
		 "whole before it assembles any of it\n"},
		{"negative repeat count", "\n.rept -2\n.incbin \"baserom.gba\", 1, 1\n.endr\n",
		 "t.s:2: negative count for .rept, which holds an .incbin or .include\n"},
		{"a string that a macro's value leaves open at the end of a line", ".macro m x\n.ascii \"\\x\"\n.endm\nm a\\\n",
		 "t.s:2: " + LEFT_OPEN + "  t.s:4: macro called from here\n"},
		{"a character constant that an .irp value leaves open, in a later pass", ".irp c, 1, \"'\"\n.byte 1+\\c\n.endr\n",
		 "t.s:2: " + LEFT_OPEN + "  t.s:1: repeated from here\n"},
		{"a line marker behind a semicolon", ".byte 1 ;#5\n", "t.s:1: " + MARKER},
		{"a line marker that a macro's value puts in", ".macro m x\n\\x\n.endm\nm \"# 5\"\n",
		 "t.s:2: " + MARKER + "  t.s:4: macro called from here\n"},
		{"a line marker's flag that goes on as an expression", ".byte 1\n# 5 \"f.s\" 3 + 1\n",
		 "t.s:2: a line marker's flags `3 + 1' go on as an expression, which this reading does not follow\n"},
		{"junk behind a line marker's flag 1", "# 5 \"f.s\" 1 x\n",
		 "t.s:1: junk at end of line, first unrecognized character is `x'\n"},
		{"a line marker's flag the assembler does not know, warnings fatal", "# 5 \"f.s\" 1 7\n",
		 "t.s:1: warning: unsupported flag 7 in line directive (warnings are fatal)\n", {}, {}, true},
		{"line marker flags 1 and 2 together, warnings fatal", "\n# 5 \"f.s\" 1 2\n",
		 "t.s:2: warning: incompatible flag 2 in line directive (warnings are fatal)\n", {}, {}, true},
		{"altmacro", ".altmacro\n",
		 "t.s:1: .altmacro is not supported by this reading: the statements that follow could not be read as the "
		 "assembler reads them\n"},
		{"mri", ".mri 1\n",
		 "t.s:1: .mri with a value other than 0 is not supported by this reading: the statements that follow could "
		 "not be read as the assembler reads them\n"},
		{"unknown directive", "\n.FrobNicate 1\n", "t.s:2: unknown pseudo-op: `.frobnicate'\n"},
		{"unknown directive where skipped", ".if 0\n.ifx\n.endif\n", "t.s:2: unknown pseudo-op: `.ifx'\n"},
		{"err", ".err\n", "t.s:1: .err encountered\n"},
		{"error with a text", ".error \"stop\"\n", "t.s:1: .error: stop\n"},
		{"error without one", ".error\n", "t.s:1: .error directive invoked in source file\n"},
		{"abort", ".abort\n", "t.s:1: .abort detected.  Abandoning ship.\n"},
		{"fail", ".fail 499\n", "t.s:1: .fail 499 encountered\n"},
		{"macro defined twice", ".macro m\n.endm\n.macro M\n.endm\n", "t.s:3: Macro `M' was already defined\n"},
		{"file name without a blank", ".incbin\"baserom.gba\"\n", "t.s:1: missing string\n"},
		{"byte-order mark", "\xef\xbb\xbf.incbin \"baserom.gba\"\n",
		 "t.s:1: a byte-order mark stands in front of `.incbin', which the assembler then reads as an instruction it "
		 "does not know\n"},
		{"byte-order mark before a macro's name", ".macro take\n.endm\n\xef\xbb\xbftake 1\n",
		 "t.s:3: a byte-order mark stands in front of `take', which the assembler then reads as an instruction it "
		 "does not know\n"},
		{"label set", "lab:\nlab = 1\n", "t.s:2: symbol `lab' is already defined\n"},
		{"tab without preprocessing", "#NO_APP\n.incbin \"baserom.gba\",\t1, 1\n",
		 "t.s:2: a tab among the operands of .incbin in a file read without preprocessing (#NO_APP), where the "
		 "assembler takes only spaces for blanks\n"},
		{"warning with fatal warnings", ".warning \"careful\"\n", "t.s:1: warning: .warning: careful (warnings are fatal)\n",
		 {}, {}, true},
		{"stray endr with fatal warnings", ".endr\n",
		 "t.s:1: warning: .endr encountered without preceding .rept, .irp, or .irpc (warnings are fatal)\n", {}, {},
		 true},
		{"macro named as a directive with fatal warnings", ".macro .Word\n.endm\n",
		 "t.s:1: warning: attempt to redefine pseudo-op `.word' ignored (warnings are fatal)\n", {}, {}, true},
		{"exitm outside with fatal warnings", ".exitm\n",
		 "t.s:1: warning: ignoring macro exit outside a macro definition. (warnings are fatal)\n", {}, {}, true},
		{"condition on addresses deciding an incbin", "a: b:\n.if b - a\n.incbin \"baserom.gba\", 1, 1\n.endif\n",
		 "t.s:2: this condition decides an .incbin of the base ROM at t.s:3, but this needs the value of the label `b'" +
		     ADDRESS},
		{"else of a condition on addresses", ".if .\n.else\n.include \"inc.s\"\n.endif\n",
		 "t.s:1: this condition decides an .include at t.s:3, but this needs the value of `.' (the current address)" +
		     ADDRESS,
		 {{"inc.s", ""}}},
		{"condition on an undefined symbol", ".if V\n.incbin \"baserom.gba\", 1, 1\n.endif\n",
		 "t.s:1: this condition decides an .incbin of the base ROM at t.s:2, but symbol `V' is not defined\n"},
		{"symbol set under a condition on addresses",
		 "N = 1\n.if .\nN = 2\n.endif\n.incbin \"baserom.gba\", N, 1\n",
		 "t.s:5: symbol `N' is set at t.s:3 under the condition at t.s:2, but this needs the value of `.' (the "
		 "current address)" + ADDRESS},
		{"end under a condition on addresses", ".if .\n.end\n.endif\n",
		 "t.s:1: this condition decides an .end at t.s:2, but this needs the value of `.' (the current address)" +
		     ADDRESS},
		{"repeat count on addresses", "a:\n.rept a\n.incbin \"baserom.gba\", 1, 1\n.endr\n",
		 "t.s:2: how often this repeats decides an .incbin or .include, but this needs the value of the label `a'" +
		     ADDRESS},
		{"error in a macro", ".macro m\n.incbin \"baserom.gba\", x, 1\n.endm\n\nm\n",
		 "t.s:2: symbol `x' is not defined\n  t.s:5: macro called from here\n"},
		{"error in a repeat in a macro", ".macro m\n.rept 1\n.incbin \"baserom.gba\", x, 1\n.endr\n.endm\nm\n",
		 "t.s:3: symbol `x' is not defined\n  t.s:2: repeated from here\n  t.s:6: macro called from here\n"},
		{"missing required argument", ".macro m a:req\n.endm\nm\n",
		 "t.s:3: missing value for required parameter `a' of macro `m'\n"},
		{"too many arguments", ".macro m a\n.endm\nm 1, 2\n", "t.s:3: too many positional arguments for macro `m'\n"},
		{"unknown named argument", ".macro m a\n.endm\nm b=1\n", "t.s:3: parameter named `b' does not exist for macro `m'\n"},
		{"equiv twice", ".equiv a, 1\n.equiv a, 2\n", "t.s:2: symbol `a' is already defined\n"},
		{"symbol defined by itself", ".set a, a + 1\n.incbin \"baserom.gba\", a, 1\n",
		 "t.s:2: symbol `a' is defined in terms of itself\n"},
		{"line markers", "# 10 \"orig.s\"\n\n.incbin \"baserom.gba\", x, 1\n", "orig.s:11: symbol `x' is not defined\n"},
		{"count zero with fatal warnings", ".incbin \"baserom.gba\", 1, 0\n",
		 "t.s:1: warning: .incbin count zero: the rest of `baserom.gba' is taken, as the assembler does (warnings are "
		 "fatal)\n",
		 {}, {}, true},
		{"division by zero with fatal warnings", ".incbin \"baserom.gba\", 1 / 0, 1\n",
		 "t.s:1: warning: division by zero (warnings are fatal)\n", {}, {}, true},
		{"bad defsym", "", "bad --defsym \"X\": the form is --defsym SYM=VALUE\n", {}, {"X"}},
		{"shift out of range with fatal warnings", ".incbin \"baserom.gba\", 1 << 64, 1\n",
		 "t.s:1: warning: shift count out of range (64 is not between 0 and 63) (warnings are fatal)\n", {}, {}, true},
		{"unexpected character", ".incbin \"baserom.gba\", 1 + #, 1\n", "t.s:1: unexpected `#' in an expression\n"},
		{"missing operand", ".incbin \"baserom.gba\", 1 +\n", "t.s:1: missing operand\n"},
		{"1,001 unary operators, read as the assembler reads them", ".incbin \"baserom.gba\", " + std::string(1001, '-') + "1, 1\n",
		 "t.s:1: skip (-1) or count (1) invalid for file size (4096)\n"},
		{"local label ahead", ".incbin \"baserom.gba\", 1f, 1\n1:\n",
		 "t.s:1: this needs the value of the local label reference `1f'" + ADDRESS},
		{"junk after a condition", ".if 1 2\n.incbin \"baserom.gba\", 1, 1\n.endif\n",
		 "t.s:1: this condition decides an .incbin of the base ROM at t.s:2, but junk at end of expression, first "
		 "unrecognized character is `2'\n"},
		{"junk after a repeat count", ".rept 1 )\n.incbin \"baserom.gba\", 1, 1\n.endr\n",
		 "t.s:1: how often this repeats decides an .incbin or .include, but junk at end of expression, first "
		 "unrecognized character is `)'\n"},
		{"macro call under a condition on addresses", ".macro m\n.incbin \"baserom.gba\", 1, 1\n.endm\n.if .\nm\n.endif\n",
		 "t.s:4: this condition decides a call of a macro that holds .incbin or .include at t.s:5, but this needs the "
		 "value of `.' (the current address)" + ADDRESS},
		{"macro call under a condition on addresses, its value bringing an .incbin",
		 ".macro m x\n.byte 1 \\x \"baserom.gba\", 1, 1\n.endm\n.if .\nm \"; .incbin\"\n.endif\n",
		 "t.s:4: this condition decides a call of a macro that holds .incbin or .include at t.s:5, but this needs the "
		 "value of `.' (the current address)" + ADDRESS},
		{"irp under a condition on addresses, its value bringing an .incbin",
		 ".if .\n.irp v, \"; .incbin\"\n.byte 1 \\v \"baserom.gba\", 1, 1\n.endr\n.endif\n",
		 "t.s:1: this condition decides an .irp whose values hold .incbin or .include at t.s:2, but this needs the "
		 "value of `.' (the current address)" + ADDRESS},
		{"purgem under a condition on addresses",
		 ".macro m\n.incbin \"baserom.gba\", 1, 1\n.endm\n.if .\n.purgem m\n.endif\n",
		 "t.s:4: this condition decides a .purgem of a macro that holds .incbin or .include at t.s:5, but this needs "
		 "the value of `.' (the current address)" + ADDRESS},
		{"exitm under a condition on addresses",
		 ".macro m\n.if .\n.exitm\n.endif\n.incbin \"baserom.gba\", 1, 1\n.endm\nm\n",
		 "t.s:2: this condition decides an .exitm of a macro that holds .incbin or .include at t.s:3, but this needs "
		 "the value of `.' (the current address)" + ADDRESS + "  t.s:7: macro called from here\n"},
		{"macro without a name", ".macro\n.endm\n", "t.s:1: .macro without a name\n"},
		{"vararg before the last parameter", ".macro m a:vararg, b\n.endm\n",
		 "t.s:1: a :vararg parameter must be the last of macro `m'\n"},
		{"bad parameter list", ".macro m a%\n.endm\n", "t.s:1: bad parameter list for macro `m'\n"},
		{"bad qualifier", ".macro m a:bad\n.endm\n", "t.s:1: `bad' is not a valid parameter qualifier for `a'\n"},
		{"set without a comma", ".set x\n", "t.s:1: expected a symbol name and a comma\n"},
		{"ifc without a comma", ".ifc a\n.endif\n", "t.s:1: bad format for .ifc or .ifnc\n"},
		{"ifeqs with one string", ".ifeqs \"a\"\n.endif\n",
		 "t.s:1: .ifeqs and .ifnes need two strings in quotes, with a comma between them\n"},
		{"ifeqs with a bare second side", ".ifeqs \"a\", b\n.endif\n",
		 "t.s:1: .ifeqs and .ifnes need two strings in quotes, with a comma between them\n"},
		{"ifeqs with more behind the second string", ".ifeqs \"a\", \"a\" 'b\n.endif\n",
		 "t.s:1: junk at end of line, first unrecognized character is `9'\n"},
		{"second else", ".if 1\n.else\n.else\n.endif\n", "t.s:3: a second .else for the same .if\n"},
		{"elseif after else", ".if 1\n.else\n.elseif 1\n.endif\n", "t.s:3: .elseif after .else\n"},
		{"irp without a parameter", ".irp\n.endr\n", "t.s:1: missing parameter name for .irp\n"},
		// Each names the directive as the source wrote it.
		{"irep without a parameter", ".irep\n.endr\n", "t.s:1: missing parameter name for .irep\n"},
		{"irpc without a parameter", ".irpc ,ab\n.endr\n", "t.s:1: missing parameter name for .irpc\n"},
		{"irepc in capitals without a parameter", "lab: .IREPC\n.endr\n", "t.s:1: missing parameter name for .IREPC\n"},
		// Where the assembler finds an include, and the reason it gives.
		{"include below a file", ".include \"f/x.s\"\n",
		 "t.s:1: unable to open file \"f/x.s\" for reading\n  Not a directory\n  looked in: the project root\n"
		 "  hint: add -I with the directory that holds f/x.s\n",
		 {{"f", ""}}},
		{"directory ahead of an include directory", ".include \"x.s\"\n",
		 "t.s:1: unable to open file \"x.s\" for reading\n  Is a directory\n", {{"x.s/y", ""}, {"inc/x.s", ""}}, {},
		 false, {"inc"}},
		{"directory in the first include directory", ".include \"x.s\"\n",
		 "t.s:1: unable to open file \"x.s\" for reading\n  a/x.s: Is a directory\n",
		 {{"a/x.s/y", ""}, {"b/x.s", ""}}, {}, false, {"a", "b"}},
		{"include without quotes", ".include nope.s\n", "t.s:1: .include needs the name of a file, in double quotes\n"},
	};
	// The table lives until the program ends, so the reference, and the pointers that assembleCase
	// takes to a row's lists, stay good.
	return table;
}

// baserom.gba opened as romquarry opens it before any source is read; a
// missing one ends the run with romquarry's message.
BaseRom openRom()
{
	BaseRom rom;
	if (!openBaseRom(rom, "baserom.gba")) {
		// The message has two lines: this one with the file's name, then the system's reason for
		// errno. MissingSourceAndBaseRom expects just these, with no source file or line in front.
		failureLine(MSG_OPEN_INPUT, "baserom.gba");
		contextReason(errno);
		endFailure();
	}
	return rom;
}

// Runs in the child process of EXPECT_EXIT, so neither the alarm nor the exit touches the test
// program itself. A source that is accepted returns from here, which the death test counts as a
// failure as well. Only the way the run ends matters, so opened and result are not looked at.
void assembleCase(const ErrorCase& c)
{
	// A case that would never end is killed by SIGALRM, and fails.
	alarm(60);
	// Opened in the child too, so that a missing ROM ends the run where EXPECT_EXIT can see it;
	// MissingSourceAndBaseRom depends on that.
	BaseRom rom = openRom();
	// Holds pointers to the row's two lists and to rom, so all three have to outlive the call of
	// gasAssemble. The bounds that may follow fatalWarnings are left at their defaults.
	GasSettings settings{&c.includeDirs, &c.defsyms, &rom, c.fatalWarnings};
	SourceList opened;
	GasResult result;
	gasAssemble(settings, "t.s", opened, result);
}

// `text` as a regular expression that matches just it.
std::string literally(const std::string& text)
{
	// EXPECT_EXIT looks for its pattern anywhere in the output, so without the anchors a message
	// with an extra line before or behind it would pass. Newlines need no care: they match
	// themselves, and the anchors stand for the ends of the whole output.
	std::string pattern = "^";
	for (char c : text) {
		// The messages are full of characters with a meaning in a pattern. In "skip (4000) or
		// count (97)" the parentheses would form groups and match no parenthesis at all, and a
		// bare dot in t.s would match any character. Here t.s becomes t\.s.
		if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
			pattern += '\\';
		pattern += c;
	}
	return pattern + "$";
}

TEST(GasErrors, EachEndsTheRunWithItsMessage)
{
	for (const ErrorCase& c : errorCases()) {
		// Made anew for each row, so that no row sees the files of another. The rows near the end
		// need this: one has x.s as a directory in the root, and the next expects the search to
		// get past the root, to a/x.s.
		InScratchDir here;
		// The messages quote this size, as 4096 and as 0x1000, and the skips and counts in the
		// table are chosen around it, so it cannot change without them.
		writeFile("baserom.gba", romBytes(4096));
		writeFile("t.s", c.source);
		for (const auto& file : c.files)
			writeFile(file.first, file.second);
		// The rows share one test, so the name is what tells which of them failed; a failure does
		// not keep the later rows from running.
		EXPECT_EXIT(assembleCase(c), testing::ExitedWithCode(1), literally(c.message)) << c.name;
	}
}

TEST(GasErrors, MissingSourceAndBaseRom)
{
	InScratchDir here;
	// The source exists, if empty, so the missing ROM is the one thing that can end the first run.
	writeFile("t.s", "");
	EXPECT_EXIT(assembleCase(ErrorCase{"", "", ""}), testing::ExitedWithCode(1),
	            literally("unable to open \"baserom.gba\" for reading\n  No such file or directory\n"));
	// One byte is enough for the ROM to open. From here on it is opened in the test itself, and
	// only the reading of nope.s happens inside EXPECT_EXIT.
	writeFile("baserom.gba", "x");
	std::vector<std::string> none;
	BaseRom rom = openRom();
	GasSettings settings{&none, &none, &rom, false};
	SourceList opened;
	GasResult result;
	// For the source that the run starts from, the message ends with the system's reason. The
	// lines "looked in" and "hint", which an .include that is not found gets, do not follow.
	EXPECT_EXIT(gasAssemble(settings, "nope.s", opened, result), testing::ExitedWithCode(1),
	            literally("unable to open file \"nope.s\" for reading\n  No such file or directory\n"));
}

TEST(GasErrors, ACallerMayBoundTheStatementsRead)
{
	InScratchDir here;
	writeFile("baserom.gba", romBytes(16));
	writeFile("t.s", "n = 0\n.rept 10\nn = n + 1\n.endr\n");
	std::vector<std::string> none;
	// Two statements, then ten passes of one.
	BaseRom rom = openRom();
	GasSettings settings{&none, &none, &rom, false, 11};
	SourceList opened;
	GasResult result;
	// This run happens in a child process, so what it puts into opened and result is lost with it.
	// Both are still empty when the second run gets them, which the checks on them below rely on.
	EXPECT_EXIT(gasAssemble(settings, "t.s", opened, result), testing::ExitedWithCode(1),
	            literally("t.s:3: more than 11 statements read, the most this run may read\n  t.s:2: repeated from "
	                      "here\n"));
	// Just what the source needs: the bound is the last number allowed, not the first one refused.
	settings.statementsMax = 12;
	gasAssemble(settings, "t.s", opened, result);
	// The source has no .incbin, so a run that reaches its end leaves no span.
	EXPECT_TRUE(result.spans.empty());
	EXPECT_EQ(opened.paths.size(), 1u);
	closeBaseRom(rom);
}

TEST(GasErrors, ACallerMayBoundTheSymbolsWorkedOut)
{
	InScratchDir here;
	writeFile("baserom.gba", romBytes(16));
	// An .eqv is worked out at each use: each pass works it out twice, and
	// once more as n's expression is bound, 15 in all.
	writeFile("t.s", ".eqv e, NOPE\n.rept 5\nn = e + e\n.endr\n");
	std::vector<std::string> none;
	BaseRom rom = openRom();
	// The 0 leaves the number of statements without a bound, so that only the 14 for symbols
	// worked out can end the run.
	GasSettings settings{&none, &none, &rom, false, 0, 14};
	SourceList opened;
	GasResult result;
	EXPECT_EXIT(gasAssemble(settings, "t.s", opened, result), testing::ExitedWithCode(1),
	            literally("t.s:3: more than 14 symbols set to expressions worked out, the most this run may work "
	                      "out\n  t.s:2: repeated from here\n"));
	// As with the statements, a bound equal to the need is enough, and the same settings then run
	// to the end.
	settings.symbolEvaluationsMax = 15;
	gasAssemble(settings, "t.s", opened, result);
	EXPECT_TRUE(result.spans.empty());
	closeBaseRom(rom);
}

TEST(GasErrors, AWarningAloneGoesOn)
{
	// No death test here: the run has to come back in this process so that its spans can be looked
	// at.
	InScratchDir here;
	writeFile("baserom.gba", romBytes(16));
	// A count of 0 takes what is left behind the skip: 16 - 4 = 12 bytes from offset 4, the span
	// checked at the end.
	writeFile("t.s", ".incbin \"baserom.gba\", 4, 0\n");
	std::vector<std::string> none;
	BaseRom rom = openRom();
	GasSettings settings{&none, &none, &rom, false};
	SourceList opened;
	GasResult result;
	// Capturing starts right before the run and ends with GetCapturedStderr, so the text compared
	// is what gasAssemble wrote. As fatalWarnings is false, the line ends without "(warnings are
	// fatal)".
	testing::internal::CaptureStderr();
	gasAssemble(settings, "t.s", opened, result);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "t.s:1: warning: .incbin count zero: the rest of `baserom.gba' is taken, as the assembler does\n");
	// An ASSERT, because with no span the two lines below would read outside the vector.
	ASSERT_EQ(result.spans.size(), 1u);
	EXPECT_EQ(result.spans[0].offset, 4u);
	EXPECT_EQ(result.spans[0].size, 12u);
	closeBaseRom(rom);
}

} // namespace
