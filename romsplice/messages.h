// Every text romsplice prints, in one place. The formats are constants, so
// the compiler checks each call against its conversions.
#ifndef ROMSPLICE_MESSAGES_H
#define ROMSPLICE_MESSAGES_H

#include <cstddef>
#include <cstdint>

#include "common/version.h"
#include "ips/ips.h"

// The arguments, as the help and the usage message show them.
#define ROMSPLICE_ARGUMENTS "[-h] ROM PATCH OUT\n"

// On standard output, each followed by an empty line.
static const char SPLASH[] =
	"Small IPS patch utility\n"
	"romsplice " ROMTOOLS_VERSION "\n";
static const char HELP[] =
	"romsplice " ROMSPLICE_ARGUMENTS
	"\n"
	"    ROM - input ROM file\n"
	"    PATCH - IPS patch file to apply\n"
	"    OUT - path to write patched ROM\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n"
	"    --help - show this message and exit\n"
	"    --version - show the version and exit\n";

// Failures, on standard error: the first line of each message.
static const char MSG_USAGE[] = "usage: %s " ROMSPLICE_ARGUMENTS; // the program as invoked
static const char MSG_OPEN_INPUT[] = "failed to open file \"%s\" for reading\n";
static const char MSG_PATCH_ALLOCATION[] = "failed to allocate patch buffer\n";
static const char MSG_READ_MAGIC[] = "read magic\n";
static const char MSG_MALFORMED_PATCH[] = "malformed IPS patch\n";
static const char MSG_PAST_END[] = "segment extends past end of ROM\n";
static const char MSG_READ_SEGMENT[] = "read segment\n";
static const char MSG_READ_ROM[] = "read ROM\n";
static const char MSG_IMAGE_ALLOCATION[] = "failed to allocate dest buffer\n";
static const char MSG_ROM_WITHOUT_END[] = "\"%s\" is not a regular file and goes on past %llu MiB\n";
static const char MSG_OPEN_OUTPUT[] = "failed to open file \"%s\" for writing\n";
static const char MSG_WRITE_OUTPUT[] = "failed to write file \"%s\"\n";
static const char MSG_STDOUT[] = "failed to write standard output\n";
static const char MSG_OUT_OF_MEMORY[] = "not enough memory to hold %s\n"; // what the run was holding

// Each failure with the context lines behind its first line.

// A command line of `given` arguments that is not ROM PATCH OUT.
[[noreturn]] void failUsage(const char* program, int given);
// An input that cannot be opened, for the system's reason `error`.
[[noreturn]] void failOpenInput(const char* path, int error);
[[noreturn]] void failPatchAllocation();
[[noreturn]] void failImageAllocation();
// Memory ran out while the run held `what`.
[[noreturn]] void failOutOfMemory(const char* what);
// The ROM could not be read, for the system's reason.
[[noreturn]] void failRomRead(int error);
// A ROM that is not a regular file and gives more than `limit` bytes,
// which is what romsplice holds of one.
[[noreturn]] void failRomWithoutEnd(const char* path, uint64_t limit);
// The ROM gave fewer bytes than its length.
[[noreturn]] void failRomShrank();
// OUT cannot be written, for the system's reason.
[[noreturn]] void failWriteOutput(const char* path, int error);
// A patch of `size` bytes, too short for its header.
[[noreturn]] void failReadMagic(uint64_t size);
// A patch whose first bytes, `header`, are not the header.
[[noreturn]] void failMalformedPatch(const unsigned char* header, size_t size);

// A record as far as it was read, for the messages about it.
struct RecordRead {
	uint64_t number; // counted from 1, in file order
	uint64_t dataAt;  // where its data (or a run's length and value) begin in the patch
	uint64_t dataEnd; // and end
	uint32_t offset;
	uint32_t length;
	bool run;
	bool lengthKnown; // false for a run whose length was cut off
	const IpsFormat* format;
};

// A record that reaches past the end of an image of `imageSize` bytes, or
// whose data are cut off; `patchSize` is how long the patch is, once read
// as far as the record needs.
[[noreturn]] void failPastEnd(const RecordRead& record, uint64_t imageSize, uint64_t patchSize);
[[noreturn]] void failReadSegment(const RecordRead& record, uint64_t imageSize, uint64_t patchSize);

#endif
