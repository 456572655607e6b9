// Every text romsplice prints, in one place. The formats are constants, so
// the compiler checks each call against its conversions.
#ifndef ROMSPLICE_MESSAGES_H
#define ROMSPLICE_MESSAGES_H

#include "common/version.h"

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

// Failures, on standard error.
static const char MSG_USAGE[] = "usage: %s " ROMSPLICE_ARGUMENTS; // the program as invoked
static const char MSG_OPEN_INPUT[] = "failed to open file \"%s\" for reading\n";
static const char MSG_PATCH_ALLOCATION[] = "failed to allocate patch buffer\n";
static const char MSG_READ_MAGIC[] = "read magic\n";
static const char MSG_MALFORMED_PATCH[] = "malformed IPS patch\n";
static const char MSG_PAST_END[] = "segment extends past end of ROM\n";
static const char MSG_READ_SEGMENT[] = "read segment\n";
static const char MSG_READ_ROM[] = "read ROM\n";
static const char MSG_IMAGE_ALLOCATION[] = "failed to allocate dest buffer\n";
static const char MSG_OPEN_OUTPUT[] = "failed to open file \"%s\" for writing\n";
static const char MSG_WRITE_OUTPUT[] = "failed to write file \"%s\"\n";
static const char MSG_STDOUT[] = "failed to write standard output\n";

// The failures met in more than one place.
[[noreturn]] void failUsage(const char* program);
[[noreturn]] void failPastEnd();
[[noreturn]] void failReadSegment();
[[noreturn]] void failPatchAllocation();

#endif
