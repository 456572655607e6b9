/*
 * Words the failures of a romsplice run. Each fail function prints a headline with failureLine,
 * adds context on what was found, and finishes with endFailure, so the calls must stay in that
 * order. Where two failures share a headline, as a failed read and a shortened ROM do, the context
 * tells them apart. System errors arrive as a parameter instead of being read from errno here.
 */
#include "romsplice/messages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/fail.h"
#include "ips/ips.h"

void failUsage(const char* program, int given)
{
	failureLine(MSG_USAGE, program);
	contextLine("three paths are needed, the ROM, the patch and the output; %d %s given", given,
	            given == 1 ? "was" : "were");
	endFailure();
}

void failOpenInput(const char* path, int error)
{
	failureLine(MSG_OPEN_INPUT, path);
	contextReason(error);
	endFailure();
}

void failPatchAllocation()
{
	// The message goes in as an argument, not as the format, since it has nothing to fill in.
	failureLine("%s", MSG_PATCH_ALLOCATION);
	contextOutOfMemory();
	endFailure();
}

void failOutOfMemory(const char* what)
{
	failureLine(MSG_OUT_OF_MEMORY, what);
	contextOutOfMemory();
	endFailure();
}

void failImageAllocation()
{
	failureLine("%s", MSG_IMAGE_ALLOCATION);
	contextOutOfMemory();
	endFailure();
}

void failRomRead(int error)
{
	failureLine("%s", MSG_READ_ROM);
	contextLine("reading the ROM: %s", strerror(error));
	endFailure();
}

void failRomWithoutEnd(const char* path, uint64_t limit)
{
	// Shifting by 20 turns bytes into whole MiB: 67108864 prints as 64, and a remainder is
	// dropped.
	failureLine(MSG_ROM_WITHOUT_END, path, (unsigned long long)(limit >> 20));
	contextLine("romsplice reads at most %llu MiB from a pipe or a device: give it the ROM as a file",
	            (unsigned long long)(limit >> 20));
	endFailure();
}

void failRomShrank()
{
	failureLine("%s", MSG_READ_ROM);
	contextLine("the ROM has fewer bytes than when romsplice began: did another program shorten it?");
	endFailure();
}

void failWriteOutput(const char* path, int error)
{
	failureLine(MSG_WRITE_OUTPUT, path);
	contextReason(error);
	endFailure();
}

void failReadMagic(uint64_t size)
{
	failureLine("%s", MSG_READ_MAGIC);
	contextLine("the patch has %llu bytes; an IPS patch begins with the %zu bytes \"%s\", an IPS32 patch with \"%s\"",
	            (unsigned long long)size, IPS_HEADER_SIZE, IPS_FORMAT.header, IPS32_FORMAT.header);
	endFailure();
}

// Bytes as text, with quotes, backslashes and what is not printable escaped.
static std::string shown(const unsigned char* bytes, size_t n)
{
	std::string text;
	for (size_t i = 0; i < n; i++) {
		// Quotes and backslashes are escaped too, so that the text can stand between quotes
		// unambiguously: a byte 0x22 becomes \x22, while 0x50 stays P.
		if (bytes[i] >= 0x20 && bytes[i] < 0x7F && bytes[i] != '"' && bytes[i] != '\\') {
			text += char(bytes[i]);
		} else {
			// An escape takes four characters and the terminator, so eight bytes are enough.
			char escaped[8];
			snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(bytes[i]));
			text += escaped;
		}
	}
	return text;
}

void failMalformedPatch(const unsigned char* header, size_t size)
{
	failureLine("%s", MSG_MALFORMED_PATCH);
	// The string from shown() lives until the whole call has returned, which keeps its c_str()
	// valid while the line is printed.
	contextLine("the patch begins with \"%s\", where an IPS patch has \"%s\" and an IPS32 patch \"%s\"",
	            shown(header, size).c_str(), IPS_FORMAT.header, IPS32_FORMAT.header);
	endFailure();
}

// The record, the image's size, and where the patch ended if it ended
// inside the record.
static void contextRecord(const RecordRead& r, uint64_t imageSize, uint64_t patchSize)
{
	// Without a known length, neither a size nor an end can be given. Otherwise the end is summed
	// in 64 bits: 0xFFFFFF00 + 0x200 gives 0x100000100 instead of wrapping to 0x100.
	if (!r.lengthKnown)
		contextLine("record %llu: a run at 0x%X", (unsigned long long)r.number, unsigned(r.offset));
	else
		contextLine("record %llu: %s0x%X bytes at 0x%X, ending at 0x%llX", (unsigned long long)r.number,
		            r.run ? "a run of " : "", unsigned(r.length), unsigned(r.offset),
		            (unsigned long long)(uint64_t{r.offset} + r.length));
	contextLine("the image has 0x%llX bytes", (unsigned long long)imageSize);
	// The header test comes first, so that the subtraction in the last case can't wrap. With data
	// from 0x10 to 0x20, a patch of 0x18 bytes ends 0x8 bytes into the data, and one of 0xC bytes
	// inside the header. A patch that reaches dataEnd holds the whole record and gets no line
	// here.
	if (patchSize < r.dataAt)
		contextLine("the patch ends after 0x%llX bytes, inside this record's header: its trailer \"%s\" is missing",
		            (unsigned long long)patchSize, r.format->trailer);
	else if (r.run && patchSize < r.dataEnd)
		contextLine("the patch ends after 0x%llX bytes, inside this run's length and value",
		            (unsigned long long)patchSize);
	else if (!r.run && patchSize < r.dataEnd)
		contextLine("the patch ends after 0x%llX bytes, 0x%llX bytes into this record's data",
		            (unsigned long long)patchSize, (unsigned long long)(patchSize - r.dataAt));
}

void failPastEnd(const RecordRead& record, uint64_t imageSize, uint64_t patchSize)
{
	failureLine("%s", MSG_PAST_END);
	contextRecord(record, imageSize, patchSize);
	endFailure();
}

void failReadSegment(const RecordRead& record, uint64_t imageSize, uint64_t patchSize)
{
	failureLine("%s", MSG_READ_SEGMENT);
	contextRecord(record, imageSize, patchSize);
	endFailure();
}
