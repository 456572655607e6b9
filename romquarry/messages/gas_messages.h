// The texts of the --gas reading's messages, as formats. The reading puts
// "FILE:LINE: " in front of each first line and a newline behind it, and
// "warning: " in front of a warning's (gasFail, gasWarn); the assembler's
// own words are kept where it has a message for the case.
#ifndef ROMQUARRY_MESSAGES_GAS_MESSAGES_H
#define ROMQUARRY_MESSAGES_GAS_MESSAGES_H

// Command line (a whole first line, with its newline).
static const char MSG_BAD_DEFSYM[] = "bad --defsym \"%s\": the form is --defsym SYM=VALUE\n";

// Files: the one included, the base ROM's spans, how much a run reads.
static const char GAS_OPEN_INCLUDE[] = "unable to open file \"%s\" for reading";
static const char GAS_INCLUDE_NEEDS_NAME[] = ".include needs the name of a file, in double quotes";
static const char GAS_INCBIN_NEEDS_NAME[] = ".incbin needs the name of a file, in double quotes";
static const char GAS_INCLUDE_NESTED[] = "include nested too deeply";
static const char GAS_READ_ON[] = "unable to read on in \"%s\": %s";
static const char GAS_LINE_TOO_LONG[] = "a line longer than %zu bytes: the reading holds one line at a time";
static const char GAS_MARKER_NOT_FOLLOWED[] =
	"a line marker (`# LINE') behind `;' or put in by a macro's or repeat's values, which this reading does not "
	"follow";
static const char GAS_LINE_NUMBER_NEGATIVE[] = "line numbers must be positive; line number %d rejected";
static const char GAS_MARKER_FLAG_UNSUPPORTED[] = "unsupported flag %i in line directive";
static const char GAS_UNTERMINATED_STRING[] = "unterminated string; newline inserted";
static const char GAS_MARKER_FLAG_INCOMPATIBLE[] = "incompatible flag %i in line directive";
static const char GAS_MARKER_FLAG_NOT_FOLLOWED[] =
	"a line marker's flags `%.*s' go on as an expression, which this reading does not follow";
static const char GAS_JUNK_AT_END[] = "junk at end of line, first unrecognized character is `%c'";
static const char GAS_TAB_UNPROCESSED[] =
	"a tab among the operands of .incbin in a file read without preprocessing (#NO_APP), where the assembler takes "
	"only spaces for blanks";
static const char GAS_INCBIN_COUNT_ZERO[] = ".incbin count zero: the rest of `%s' is taken, as the assembler does";
static const char GAS_SKIP_OR_COUNT[] = "skip (%lld) or count (%lld) invalid for file size (%llu)";
static const char GAS_TOO_MANY_INCBINS[] = "more than %zu .incbin statements of the base ROM are executed";
static const char GAS_TOO_MANY_STATEMENTS[] = "more than %llu statements read, the most this run may read";
static const char GAS_TOO_MANY_SYMBOL_EVALUATIONS[] =
	"more than %llu symbols set to expressions worked out, the most this run may work out";

// Expressions and symbols. The reasons that a value is not a constant are
// first lines too, where a statement needs one.
static const char GAS_DEFINED_IN_TERMS_OF_ITSELF[] = "symbol `%.*s' is defined in terms of itself";
// The symbol, where it is set, the .eqv, and the symbol not defined there.
static const char GAS_EQV_BOUND_UNDEFINED[] =
	"symbol `%.*s' is set at %s:%u to an expression that names the .eqv `%.*s', which `%s', not defined there, "
	"keeps from being a constant: what the assembler makes of that is not followed";
// The symbol, where it is set, and how deep .eqv symbols are followed.
static const char GAS_EQV_BOUND_TOO_DEEP[] =
	"symbol `%.*s' is set at %s:%u to an expression that names .eqv symbols nested more than %d deep, which is not "
	"followed";
// The symbol whose value depends on it.
static const char GAS_EQV_NAMED_UNREAD[] =
	"the value of `%s' depends on whether an instruction or data, which this reading passes over, named an .eqv "
	"before its definition, where the assembler takes the .eqv with its symbols as they were there";
// The symbol, where it is set, and the symbol it is set to.
static const char GAS_SET_TO_UNRESOLVED[] =
	"symbol `%s' is set at %s:%u to `%s' plus a number, where the assembler works out `%s', an operation on "
	"symbols not defined there, at once: what it makes of that is not followed";
static const char GAS_BAD_ABSOLUTE[] = "bad or irreducible absolute expression";
static const char GAS_ALREADY_DEFINED[] = "symbol `%s' is already defined";
static const char GAS_NOT_DEFINED[] = "symbol `%s' is not defined";
static const char GAS_NEEDS_ADDRESS[] = "this needs the value of %s, an address that only the assembler knows";
static const char GAS_CURRENT_ADDRESS[] = "`.' (the current address)";
static const char GAS_LABEL[] = "the label `%.*s'";
static const char GAS_LOCAL_LABEL[] = "the local label reference `%.*s%c'";
static const char GAS_MALFORMED_NUMBER[] = "malformed number `%.*s%c'";
static const char GAS_NUMBER_TOO_LARGE[] = "the number %.*s does not fit in 64 bits";
static const char GAS_MISSING_OPERAND[] = "missing operand";
static const char GAS_MISSING_PARENTHESIS[] = "missing `)'";
static const char GAS_UNEXPECTED_IN_EXPRESSION[] = "unexpected `%c' in an expression";
static const char GAS_JUNK_AT_END_OF_EXPRESSION[] = "junk at end of expression, first unrecognized character is `%c'";
static const char GAS_DIVISION_BY_ZERO[] = "division by zero";
static const char GAS_SHIFT_OUT_OF_RANGE[] = "shift count out of range (%lld is not between 0 and 63)";
static const char GAS_EXPECTED_SYMBOL_AND_COMMA[] = "expected a symbol name and a comma";

// Directives: those the assembler does not know, and those with which a
// source stops its assembly.
static const char GAS_UNKNOWN_DIRECTIVE[] = "unknown pseudo-op: `%.*s'";
static const char GAS_MISSING_STRING[] = "missing string";
static const char GAS_BYTE_ORDER_MARK[] =
	"a byte-order mark stands in front of `%.*s', which the assembler then reads as an instruction it does not know";
static const char GAS_ERR_ENCOUNTERED[] = ".err encountered";
static const char GAS_ERROR_INVOKED[] = ".error directive invoked in source file";
static const char GAS_ERROR_TEXT[] = ".error: %s";
static const char GAS_ABORT[] = ".abort detected.  Abandoning ship.";
static const char GAS_FAIL[] = ".fail %lld encountered";
static const char GAS_WARNING_INVOKED[] = ".warning directive invoked in source file";
static const char GAS_WARNING_TEXT[] = ".warning: %s";
static const char GAS_STRAY_ENDM[] = ".endm encountered without preceding .macro";
static const char GAS_STRAY_ENDR[] = ".endr encountered without preceding .rept, .irp, or .irpc";

// Conditions.
static const char GAS_BAD_IFC[] = "bad format for .ifc or .ifnc";
static const char GAS_BAD_IFEQS[] = ".ifeqs and .ifnes need two strings in quotes, with a comma between them";
static const char GAS_WITHOUT_IF[] = "%s without .if"; // the directive
static const char GAS_SECOND_ELSE[] = "a second .else for the same .if";
static const char GAS_ELSEIF_AFTER_ELSE[] = ".elseif after .else";
static const char GAS_IF_NOT_CLOSED[] = ".if is not closed by .endif";
// What, the statement's file and line, and why the condition is undecided.
static const char GAS_CONDITION_DECIDES[] = "this condition decides %s at %s:%u, but %s";
// The symbol, where it is set, where the condition is, and why.
static const char GAS_SET_UNDER_CONDITION[] = "symbol `%.*s' is set at %s:%u under the condition at %s:%u, but %s";
// What an undecided condition may not decide (GAS_CONDITION_DECIDES).
static const char GAS_DECIDES_INCLUDE[] = "an .include";
static const char GAS_DECIDES_END[] = "an .end";
static const char GAS_DECIDES_EXITM[] = "an .exitm of a macro that holds .incbin or .include";
static const char GAS_DECIDES_PURGEM[] = "a .purgem of a macro that holds .incbin or .include";
static const char GAS_DECIDES_INCBIN[] = "an .incbin of the base ROM";
static const char GAS_DECIDES_LABELLED_CONDITION[] =
	"a conditional directive behind a label, which the assembler passes over only where it skips";
static const char GAS_DECIDES_MACRO_CALL[] = "a call of a macro that holds .incbin or .include";
static const char GAS_DECIDES_REPEAT_VALUES[] = "an .irp whose values hold .incbin or .include";

// Macros and repeats.
static const char GAS_NOT_CLOSED[] = "%s is not closed by %s"; // the directive, its closer
static const char GAS_EXPANSION_TOO_LARGE[] =
	"the macro calls and repeats open here would hold more than %zu MiB of text: does a macro call itself with an "
	"argument that grows?";
static const char GAS_MACROS_NESTED[] = "macros nested too deeply";
static const char GAS_ALTMACRO[] =
	".altmacro is not supported by this reading: the statements that follow could not be read as the assembler "
	"reads them";
static const char GAS_MRI[] =
	".mri with a value other than 0 is not supported by this reading: the statements that follow could not be read "
	"as the assembler reads them";
static const char GAS_EXITM_OUTSIDE[] = "ignoring macro exit outside a macro definition.";
static const char GAS_REDEFINE_DIRECTIVE[] = "attempt to redefine pseudo-op `%s' ignored";
static const char GAS_MACRO_DEFINED[] = "Macro `%s' was already defined";
static const char GAS_MACRO_WITHOUT_NAME[] = ".macro without a name";
static const char GAS_VARARG_NOT_LAST[] = "a :vararg parameter must be the last of macro `%s'";
static const char GAS_BAD_PARAMETER_LIST[] = "bad parameter list for macro `%s'";
static const char GAS_BAD_QUALIFIER[] = "`%s' is not a valid parameter qualifier for `%s'";
static const char GAS_NO_SUCH_PARAMETER[] = "parameter named `%s' does not exist for macro `%s'";
static const char GAS_TOO_MANY_ARGUMENTS[] = "too many positional arguments for macro `%s'";
static const char GAS_MISSING_REQUIRED[] = "missing value for required parameter `%s' of macro `%s'";
static const char GAS_MISSING_PARAMETER_NAME[] = "missing parameter name for .%.*s";
static const char GAS_NEGATIVE_REPEAT[] = "negative count for .rept, which holds an .incbin or .include";
static const char GAS_REPEAT_UNDECIDED[] = "how often this repeats decides an .incbin or .include, but %s";
static const char GAS_EXPANSION_LEFT_OPEN[] =
	"a value put into a macro's or repeat's body leaves a string or character constant open at the end of a line, "
	"where the assembler reads on into what follows: this reading does not follow it";
static const char GAS_REPEAT_TOO_LARGE[] =
	".rept of %llu passes over %zu bytes: more than %llu GiB of text, which the assembler writes out whole before "
	"it assembles any of it";

#endif
