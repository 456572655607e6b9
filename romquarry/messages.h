// Every text romquarry prints, in one place. The formats are constants, so
// the compiler checks each call against its conversions.
#ifndef ROMQUARRY_MESSAGES_H
#define ROMQUARRY_MESSAGES_H

#include "common/version.h"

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
// The adjacent literals join into one string of four lines, and it holds no conversion, so it
// takes no arguments.
static const char NO_HUNKS[] =
	"No baserom.gba hunks found!\n"
	"If there are baserom.gba hunks in this project,\n"
	"please ping Tobrin on the norvel discord,\n"
	"channel #tessel-help.\n";
// The output's name is written into the text, so it has to change together with the name the patch
// is written under.
static const char CREATED[] = "IPS file created at baserom.ips\n";

// Failures, on standard error.
static const char MSG_MISSING_INCLUDE_DIR[] = "missing directory after -I\n";
static const char MSG_MISSING_DEPS_FILE[] = "missing file after --MD\n";
static const char MSG_MISSING_REPORT_FILE[] = "missing file after --report\n";
static const char MSG_MISSING_JSON_FILE[] = "missing file after --report-json\n";
static const char MSG_MISSING_MAP_FILE[] = "missing file after --map\n";
// Takes one C string, the path, which the quotes set off from the sentence even when it holds
// spaces.
static const char MSG_OPEN_INPUT[] = "unable to open \"%s\" for reading\n"; // baserom.gba, ld_script.txt
static const char MSG_OPEN_SOURCE[] = "unable to open file \"%s\" for reading\n";
static const char MSG_OPEN_OUTPUT[] = "unable to open file \"%s\" for writing\n";
static const char MSG_WRITE_FILE[] = "unable to write file \"%s\"\n";
// The argument is the file being written, not the name with the newline, which would break the
// message in two.
static const char MSG_NEWLINE_IN_NAME[] = "a file name with a newline cannot go into \"%s\"\n";
static const char MSG_HUNKS_ALLOCATION[] = "failed to allocate hunks buffer\n";
// For a list that already holds hunks and needs more room, where the text above is for the
// buffer's allocation.
static const char MSG_HUNKS_GROWTH[] = "unable to reallocate hunks buffer\n";
// Holds no conversion, so failLineRead passes it as the argument of "%s" and not as a format.
static const char MSG_LINE_READ[] = "getline\n";
// Takes the path and then the line as an int, the FILE:LINE form that the other formats beginning
// with %s:%d: share.
static const char MSG_MALFORMED_INCLUDE[] = "%s:%d: malformed include\n";
static const char MSG_NESTED_TOO_DEEPLY[] = "%s:%d: include nested too deeply\n";
static const char MSG_MALFORMED_INCBIN[] = "%s:%d: malformed incbin\n";
static const char MSG_OFFSET_LIMIT[] = "%s:%d: offset exceeds encodable limit\n";
static const char MSG_SIZE_LIMIT[] = "%s:%d: size exceeds encodable limit\n";
static const char MSG_WRITE_BUFFER[] = "failed to allocate write buffer\n";
static const char MSG_BASEROM_SEEK[] = "seek\n";
static const char MSG_BASEROM_READ[] = "read\n";
static const char MSG_WRITE[] = "write\n";
// %X takes an unsigned int and %llu an unsigned long long, so a Hunk's 64-bit size needs a cast
// where uint64_t is another type.
static const char MSG_UNFIT_HUNK[] = "internal error: hunk at 0x%X of %llu bytes does not fit a record\n";
// Takes the file's index as an unsigned int and then the number of files as a size_t.
static const char MSG_REPORT_FILE_INDEX[] = "internal error: a span names file %u of %zu\n";
static const char MSG_REPORT_SPAN_COUNT[] = "internal error: %zu spans are too many for a report\n";
static const char MSG_STDOUT[] = "unable to write standard output\n";

// The failures met in more than one place.
[[noreturn]] void failLineRead();
// Does not return, so a caller needs no path for going on without the source. The path must be a C
// string, since it fills a %s.
[[noreturn]] void failOpenSource(const char* path);

#endif
