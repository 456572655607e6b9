// Every text romquarry prints, in one place (the --gas reading's own in
// gas_messages.h). The formats are constants, so the compiler checks each
// call against its conversions.
#ifndef ROMQUARRY_MESSAGES_MESSAGES_H
#define ROMQUARRY_MESSAGES_MESSAGES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/version.h"
#include "ips/ips.h"
#include "romquarry/messages/formatted.h"

// On standard output, each followed by an empty line.
static const char SPLASH[] =
	"IPS patch creator for undisassembled data\n"
	"romquarry " ROMTOOLS_VERSION "\n";
// The help's lines in front of those of the options.
static const char HELP_INTRO[] =
	"romquarry\n"
	"This utility is meant to be run with no arguments in the project root of a NORVEL AGB disassembly.\n"
	"baserom.gba and ld_script.txt are required files which must be present in the project root.\n"
	"ld_script.txt is a GNU linker script. For more details, see\n"
	"https://sourceware.org/binutils/docs/ld/Scripts.html.\n"
	"All ELF targets in the linker script with Makefile rules \"%.o: %.s\" must have their sources present\n"
	"at the indicated paths relative to the project root.\n"
	"\n"
	"Options:\n";
// Formats with the base ROM's path (twice) and the patch's path.
#define ROMQUARRY_NO_HUNKS_LINE "No %s hunks found!\n"
static const char NO_HUNKS[] =
	ROMQUARRY_NO_HUNKS_LINE
	"If there are %s hunks in this project,\n"
	"please ping Tobrin on the norvel discord,\n"
	"channel #tessel-help.\n";
static const char CREATED[] = "IPS file created at %s\n";

// Failures, on standard error: the first line of each message. The
// functions below add the context lines behind it.
static const char MSG_MISSING_INCLUDE_DIR[] = "missing directory after -I\n";
static const char MSG_MISSING_DEPS_FILE[] = "missing file after --MD\n";
static const char MSG_MISSING_REPORT_FILE[] = "missing file after --report\n";
static const char MSG_MISSING_JSON_FILE[] = "missing file after --report-json\n";
static const char MSG_MISSING_MAP_FILE[] = "missing file after --map\n";
static const char MSG_MISSING_BADGE_FILE[] = "missing file after --badge\n";
static const char NEEDS_INCLUDE_DIR[] = "-I needs the directory to look for .include files in: -I DIR or -IDIR";
static const char NEEDS_DEPS_FILE[] = "--MD needs the file to write the make rule to: --MD FILE";
static const char NEEDS_REPORT_FILE[] = "--report needs the file to write the report to: --report FILE, or - for standard output";
static const char NEEDS_JSON_FILE[] = "--report-json needs the file to write the report to: --report-json FILE, or - for standard output";
static const char NEEDS_MAP_FILE[] = "--map needs the file to draw the map to: --map FILE";
static const char NEEDS_BADGE_FILE[] = "--badge needs the file to write the badge to: --badge FILE, or - for standard output";
static const char MSG_MISSING_ROM_FILE[] = "missing file after --rom\n";
static const char MSG_MISSING_PATCH_FILE[] = "missing file after -o\n";
static const char MSG_MISSING_SCRIPT_FILE[] = "missing file after -T\n";
static const char MSG_MISSING_DEFSYM[] = "missing SYM=VALUE after --defsym\n";
static const char MSG_MISSING_OPTION_VALUE[] = "missing value after an assembler option\n";
static const char NEEDS_ROM_FILE[] = "--rom needs the base ROM to take the bytes from: --rom FILE";
static const char NEEDS_PATCH_FILE[] = "-o needs the file to write the patch to: -o FILE or -oFILE";
static const char NEEDS_SCRIPT_FILE[] = "-T needs the linker script to read: -T FILE or -TFILE";
static const char NEEDS_DEFSYM[] = "--defsym needs the symbol and its value: --defsym SYM=VALUE";
static const char MSG_MISSING_PREPROCESS[] = "missing command after --preprocess\n";
static const char NEEDS_PREPROCESS[] =
	"--preprocess needs the command that each source is read through: --preprocess COMMAND, {} for the source";
static const char MSG_PREPROCESS_NEEDS_SOURCES[] = "--preprocess needs the sources to read through it\n";
static const char NEEDS_PREPROCESS_SOURCES[] = "name them after the options: --gas --preprocess COMMAND SOURCE...";
// A source's command that failed: the source, then its exit status, or the
// signal that ended it (number and name), or the reason it did not start.
static const char MSG_PREPROCESS_STATUS[] = "%s: preprocessing failed (status %d)\n";
static const char MSG_PREPROCESS_SIGNAL[] = "%s: preprocessing failed (signal %d, %s)\n";
static const char MSG_PREPROCESS_START[] = "%s: preprocessing failed (the command could not be started)\n";
// Their context lines: the command as given, then the last lines of its
// standard error.
static const char CONTEXT_PREPROCESS_COMMAND[] = "the command: %s";
static const char CONTEXT_PREPROCESS_ERRORS[] = "the last lines of its standard error:";
static const char NEEDS_OPTION_VALUE[] = "the assembler's options that take a value take it as the next argument or behind =: OPTION VALUE or OPTION=VALUE";
static const char MSG_UNKNOWN_OPTION[] = "unknown option \"%s\"\n";
static const char MSG_OPEN_INPUT[] = "unable to open \"%s\" for reading\n"; // baserom.gba, ld_script.txt
static const char MSG_OPEN_SOURCE[] = "unable to open file \"%s\" for reading\n";
static const char MSG_OPEN_OUTPUT[] = "unable to open file \"%s\" for writing\n";
static const char MSG_WRITE_FILE[] = "unable to write file \"%s\"\n";
static const char MSG_UNREADABLE_NAME[] = "a file name with %s cannot go into \"%s\"\n"; // what, the file
static const char MSG_OUTPUT_IS_INPUT[] = "unable to write \"%s\": it is read by this run\n";
static const char MSG_OUTPUT_TWICE[] = "unable to write \"%s\": it is written by this run already\n";
static const char MSG_ROM_WITHOUT_SIZE[] = "unable to report on \"%s\": it has no size\n";
static const char MSG_HUNKS_ALLOCATION[] = "failed to allocate hunks buffer\n";
static const char MSG_HUNKS_GROWTH[] = "unable to reallocate hunks buffer\n";
static const char MSG_LINE_READ[] = "getline\n";
static const char MSG_MALFORMED_INCLUDE[] = MSG_AT "malformed include\n";
static const char MSG_NESTED_TOO_DEEPLY[] = MSG_AT "include nested too deeply\n";
static const char MSG_MALFORMED_INCBIN[] = MSG_AT "malformed incbin\n";
static const char MSG_OFFSET_LIMIT[] = MSG_AT "offset exceeds encodable limit\n";
static const char MSG_SIZE_LIMIT[] = MSG_AT "size exceeds encodable limit\n";
static const char MSG_OUT_OF_MEMORY[] = "not enough memory to hold %s\n"; // what the run was holding
static const char MSG_WRITE_BUFFER[] = "failed to allocate write buffer\n";
static const char MSG_BASEROM_SEEK[] = "seek\n";
static const char MSG_BASEROM_READ[] = "read\n";
static const char MSG_WRITE[] = "write\n";
static const char MSG_UNFIT_HUNK[] = "internal error: hunk at 0x%X of %llu bytes does not fit a record\n";
static const char MSG_REPORT_FILE_INDEX[] = "internal error: a span names file %u of %zu\n";
static const char MSG_REPORT_SPAN_COUNT[] = "internal error: %zu spans are too many for a report\n";
static const char MSG_STDOUT[] = "unable to write standard output\n";
// The context line for a span that only an IPS32 patch carries.
static const char NEEDS_IPS32[] = "a base ROM beyond 16 MiB needs an IPS32 patch: run romquarry with --ips32";

struct IncludeFrame;

// With --gas, the no-hunks message: its first line, then what was read,
// as context lines: `sources` sources, named on the command line or, with
// `scriptPath`, those that the linker script places in `sections`.
void sayNoHunksRead(FILE* stream, const char* romPath, uint64_t sources, const char* scriptPath,
                    const char* sections);

// A fixed input of the project root (baserom.gba, ld_script.txt) that
// cannot be opened, for the system's reason `error`.
// The hint names the base ROM and the linker script (null where none is read).
// `otherScripts` are files of the project root that look like a linker
// script by another name.
[[noreturn]] void failOpenFixedInput(const char* name, int error, const char* romPath, const char* scriptPath,
                                     const std::vector<std::string>& otherScripts = {});
// A malformed command line: the message, and what the option needs.
[[noreturn]] void failOption(const char* message, const char* needs);
// With --gas, an option that none of the rows names.
[[noreturn]] void failUnknownOption(const char* option);
// Reading `path` failed after `lines` lines.
[[noreturn]] void failLineRead(const char* path, int32_t lines, int error);
// An include line without its opening (`opening` true) or closing quote.
[[noreturn]] void failMalformedInclude(const char* path, int32_t line, bool opening);
// `open` sources were open at once.
[[noreturn]] void failNestedTooDeeply(const char* path, int32_t line, int open);
// The character that follows a plain-reading directive's offset and size,
// where it is an operator, else '\0': the reading took the first number of
// an expression.
struct FollowingOperators {
	char offset;
	char size;
};
// What the plain reading made of a directive's numbers followed by an
// operator: the offset's and (where `size` is given) the size's.
void contextFollowingOperators(const FollowingOperators* operators, uint64_t offset, const uint64_t* size);
// A directive without its offset, or (with `offset`) without its size;
// `zero` tells that a 0 was passed over as no number.
// `romPath` names the base ROM in the directive's form.
[[noreturn]] void failMalformedIncbin(const char* path, int32_t line, const uint64_t* offset, bool zero,
                                      const char* romPath, const FollowingOperators* operators = nullptr);
// A span that records of `format` cannot carry. For the size, `romSize` is
// the base ROM's (0 where it is not known): beyond 16 MiB, a span that an
// IPS32 patch would carry names --ips32.
[[noreturn]] void failOffsetLimit(const char* path, int32_t line, uint64_t offset, uint64_t size,
                                  const IpsFormat& format, const FollowingOperators* operators = nullptr);
[[noreturn]] void failSizeLimit(const char* path, int32_t line, uint64_t offset, uint64_t size,
                                const IpsFormat& format, uint64_t romSize,
                                const FollowingOperators* operators = nullptr);
[[noreturn]] void failHunksAllocation();
// A report or the map asked for of a base ROM that is no regular file, so
// that its size is not known.
[[noreturn]] void failRomWithoutSize(const char* romPath);
// The list could not grow past `count` hunks.
[[noreturn]] void failHunksGrowth(uint64_t count);

#endif
