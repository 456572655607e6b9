// romsplice: applies an IPS patch to a ROM image and writes the result.
#include <cstdio>
#include <cstring>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/version.h"
#include "ips/ips.h"
#include "romsplice/apply.h"
#include "romsplice/rom_image.h"

static const char SPLASH[] =
	"Small IPS patch utility\n"
	"romsplice " ROMTOOLS_VERSION "\n";

static const char HELP[] =
	"romsplice [-h] ROM PATCH OUT\n"
	"\n"
	"    ROM - input ROM file\n"
	"    PATCH - IPS patch file to apply\n"
	"    OUT - path to write patched ROM\n"
	"\n"
	"Options:\n"
	"    -h - show this message and exit\n";

static FILE* openForReading(const char* path)
{
	FILE* stream = openInput(path, "rb");
	if (!stream)
		fail("failed to open file \"%s\" for reading\n", path);
	return stream;
}

static void checkHeader(FILE* patch)
{
	char magic[IPS_HEADER_SIZE];
	if (fread(magic, 1, sizeof magic, patch) != sizeof magic)
		fail("read magic\n");
	if (memcmp(magic, IPS_HEADER, IPS_HEADER_SIZE) != 0)
		fail("malformed IPS patch\n");
}

int main(int argc, char** argv)
{
	const char* program = argc > 0 ? argv[0] : "romsplice";
	puts(SPLASH);
	if (argc < 2)
		fail("usage: %s [-h] ROM PATCH OUT\n", program);
	if (strcmp(argv[1], "-h") == 0) {
		puts(HELP);
		return 0;
	}
	if (argc != 4)
		fail("usage: %s [-h] ROM PATCH OUT\n", program);
	const char* romPath = argv[1];
	const char* patchPath = argv[2];
	const char* outPath = argv[3];

	FILE* rom = openForReading(romPath);
	FILE* patch = openForReading(patchPath);
	checkHeader(patch);
	RomImage image;
	loadRomImage(rom, image);

	applyIpsPatch(image, patch);
	fclose(patch);

	writeRomImage(image, rom, outPath);
	fclose(rom);
	releaseRomImage(image);
	return 0;
}
