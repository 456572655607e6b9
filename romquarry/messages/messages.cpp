/*
 * Words the failures of a run, and the report that no hunks were found. A fail function opens with
 * failureLine, adds context lines that give the values at hand and what to do about them, and
 * closes with endFailure, so the order of the calls is the order of the printed lines.
 * sayNoHunksRead differs: it writes to the stream it is given and returns. Optional facts come as
 * null pointers, and their lines are then left out or worded differently.
 */
#include "romquarry/messages/messages.h"

#include <cstring>

#include "common/fail.h"
#include "ips/ips.h"

// A context line on standard output, where the no-hunks message goes.
static void sayContext(FILE* stream, const std::string& text)
{
	fprintf(stream, "  %s\n", text.c_str());
}

void sayNoHunksRead(FILE* stream, const char* romPath, uint64_t sources, const char* scriptPath,
                    const char* sections)
{
	fprintf(stream, ROMQUARRY_NO_HUNKS_LINE, romPath);
	// Gives "1 source read", but "0 sources read" and "2 sources read".
	std::string count = std::to_string(sources) + (sources == 1 ? " source" : " sources") + " read";
	// A null scriptPath stands for sources named on the command line; `sections` is then not used
	// and may be null.
	if (!scriptPath) {
		sayContext(stream, count + ", named on the command line");
		sayContext(stream, std::string("no directive in them or what they include takes bytes from ") + romPath);
		return;
	}
	sayContext(stream, count + ": those that " + scriptPath + " places in " + sections);
	sayContext(stream, "name every assembly source the build assembles: romquarry --gas [OPTION]... SOURCE...");
}

void failOpenFixedInput(const char* name, int error, const char* romPath, const char* scriptPath,
                        const std::vector<std::string>& otherScripts)
{
	failureLine(MSG_OPEN_INPUT, name);
	contextReason(error);
	if (scriptPath)
		contextLine("run romquarry in the project root, which holds %s and %s", romPath, scriptPath);
	else
		contextLine("run romquarry in the project root, which holds %s", romPath);
	// One hint for each candidate script; with an empty list, the --gas hint below is left out
	// too.
	for (const std::string& script : otherScripts)
		contextLine("hint: %s in the project root may be its linker script: add -T %s", script.c_str(), script.c_str());
	if (!otherScripts.empty())
		contextLine("hint: romquarry --gas with the sources the build assembles reads no linker script");
	endFailure();
}

void failOption(const char* message, const char* needs)
{
	// The message goes through "%s", so a percent sign in it is printed as it stands.
	failureLine("%s", message);
	contextLine("%s", needs);
	endFailure();
}

void failUnknownOption(const char* option)
{
	failureLine(MSG_UNKNOWN_OPTION, option);
	contextLine("with --gas, romquarry takes its own options and those of the assembler that --help lists");
	endFailure();
}

void failLineRead(const char* path, int32_t lines, int error)
{
	failureLine("%s", MSG_LINE_READ);
	// `error` is handed in as a value because calls made since the failure may have changed errno.
	contextLine("reading %s after line %d: %s", path, int(lines), strerror(error));
	endFailure();
}

void failMalformedInclude(const char* path, int32_t line, bool opening)
{
	failureLine(MSG_MALFORMED_INCLUDE, path, int(line));
	// `opening` tells which quote is missing: true for the first, false for the one that should
	// end the name.
	contextLine("no %s quote: expected .include \"FILE\"", opening ? "opening" : "closing");
	endFailure();
}

void failNestedTooDeeply(const char* path, int32_t line, int open)
{
	failureLine(MSG_NESTED_TOO_DEEPLY, path, int(line));
	contextLine("%d sources are open at once: does a file include itself, directly or through others?", open);
	endFailure();
}

void contextFollowingOperators(const FollowingOperators* operators, uint64_t offset, const uint64_t* size)
{
	// '\0' stands for no operator behind a number. Without any operator the plain reading's
	// numbers are not in doubt, and nothing is printed.
	if (!operators || (operators->offset == '\0' && operators->size == '\0'))
		return;
	// For an offset written 0x100+4, the operator is "+" and the line shows 0x100, the number the
	// plain reading stopped at.
	if (operators->offset != '\0')
		contextLine("the offset is followed by \"%c\": the plain reading took its first number, 0x%llX",
		            operators->offset, (unsigned long long)offset);
	// A null size means none was read, so there is no number to show even if an operator is set.
	if (operators->size != '\0' && size)
		contextLine("the size is followed by \"%c\": the plain reading took its first number, 0x%llX",
		            operators->size, (unsigned long long)*size);
	contextLine("romquarry --gas reads the directive as the assembler does, and evaluates expressions");
}

void failMalformedIncbin(const char* path, int32_t line, const uint64_t* offset, bool zero, const char* romPath,
                         const FollowingOperators* operators)
{
	failureLine(MSG_MALFORMED_INCBIN, path, int(line));
	// The form of a directive, with the base ROM's name.
	std::string form = "expected .incbin \"" + std::string(romPath) + "\", OFFSET, SIZE";
	// A null offset means that not even the first number was found; otherwise it is the size that
	// is missing, and the offset read is shown to help find the directive.
	if (offset)
		contextLine("no size after the offset 0x%llX: %s", (unsigned long long)*offset, form.c_str());
	else
		contextLine("no offset: %s", form.c_str());
	// Explains why a directive with a 0 in it is reported as if the number were not there.
	if (zero)
		contextLine("a number written as 0 counts as none");
	// The size is passed as null since this failure is about its absence; without an offset there
	// is no number for an operator to follow.
	if (offset)
		contextFollowingOperators(operators, *offset, nullptr);
	endFailure();
}

void failOffsetLimit(const char* path, int32_t line, uint64_t offset, uint64_t size, const IpsFormat& format,
                     const FollowingOperators* operators)
{
	failureLine(MSG_OFFSET_LIMIT, path, int(line));
	// maxOffset itself is still allowed: the limit is on where a record starts, not on where its
	// bytes end.
	contextLine("the offset 0x%llX is above 0x%llX, the last at which an %s record can start",
	            (unsigned long long)offset, (unsigned long long)format.maxOffset, format.name);
	// Beyond what IPS holds, but not beyond what IPS32 does.
	if (ipsOffsetFits(IPS32_FORMAT, offset))
		contextLine("%s", NEEDS_IPS32);
	// Comes last because the offset may be too large, or wrong, merely because an expression was
	// cut short at its first number.
	contextFollowingOperators(operators, offset, &size);
	endFailure();
}

void failSizeLimit(const char* path, int32_t line, uint64_t offset, uint64_t size, const IpsFormat& format,
                   uint64_t romSize, const FollowingOperators* operators)
{
	failureLine(MSG_SIZE_LIMIT, path, int(line));
	// Shows start and length apart, because the size alone may be small: 0x20 bytes fail when they
	// start 0x10 before the end.
	contextLine("0x%llX bytes from 0x%llX reach past 0x%llX, the end of the last %s record",
	            (unsigned long long)size, (unsigned long long)offset, (unsigned long long)ipsMaxEnd(format),
	            format.name);
	// A span of a base ROM beyond 16 MiB that IPS32 records carry.
	IpsSpan placed;
	// A ROM of maxOffset + 1 bytes has its last byte at maxOffset, so the hint is kept for larger
	// ones, and then for spans that IPS32 can place. `placed` is filled in by the call and not
	// used further.
	if (romSize > format.maxOffset + 1 && ipsPlaceSpan(IPS32_FORMAT, offset, size, placed) == IPS_SPAN_FITS)
		contextLine("%s", NEEDS_IPS32);
	contextFollowingOperators(operators, offset, &size);
	endFailure();
}

void failRomWithoutSize(const char* romPath)
{
	failureLine(MSG_ROM_WITHOUT_SIZE, romPath);
	contextLine("a device or a pipe has no size, and the reports, the map and the badge measure what is taken "
	            "against it");
	// Names both ways out: a file that has a size, or a run without the outputs that need one.
	contextLine("name a copy of the ROM with --rom, or leave out --report, --report-json, --map and --badge");
	endFailure();
}

void failHunksAllocation()
{
	failureLine("%s", MSG_HUNKS_ALLOCATION);
	contextOutOfMemory();
	endFailure();
}

void failHunksGrowth(uint64_t count)
{
	failureLine("%s", MSG_HUNKS_GROWTH);
	// The count tells a list that grew very large from memory that ran out early.
	contextLine("%llu hunks are held so far", (unsigned long long)count);
	contextOutOfMemory();
	endFailure();
}
