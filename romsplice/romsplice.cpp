// romsplice: applies an IPS patch to a ROM image and writes the result.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "common/fail.h"
#include "common/open_input.h"
#include "common/replace_file.h"
#include "common/version.h"
#include "ips/ips.h"
#include "romsplice/apply.h"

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

// Reads the whole ROM into one block of exactly its size; `size` gets the size.
static unsigned char* readImage(FILE* rom, uint64_t& size)
{
	if (fseeko(rom, 0, SEEK_END) != 0)
		fail("read ROM\n");
	off_t end = ftello(rom);
	if (end < 0 || fseeko(rom, 0, SEEK_SET) != 0)
		fail("read ROM\n");
	size = uint64_t(end);
	unsigned char* image = size <= SIZE_MAX ? static_cast<unsigned char*>(malloc(size ? size_t(size) : 1)) : nullptr;
	if (!image)
		fail("failed to allocate dest buffer\n");
	if (fread(image, 1, size_t(size), rom) != size)
		fail("read ROM\n");
	return image;
}

static void writeImage(const unsigned char* image, uint64_t size, const char* path)
{
	Replacement out;
	ReplaceStatus status = openReplacement(out, path);
	if (status == REPLACE_OPEN_FAILED)
		fail("failed to open file \"%s\" for writing\n", path);
	if (status == REPLACE_OK && fwrite(image, 1, size_t(size), out.stream) == size && commitReplacement(out))
		return;
	abandonReplacement(out);
	fail("failed to write file \"%s\"\n", path);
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
	uint64_t size = 0;
	unsigned char* image = readImage(rom, size);
	fclose(rom);

	applyIpsPatch(image, size, patch);
	fclose(patch);

	writeImage(image, size, outPath);
	free(image);
	return 0;
}
