/*
 * Opens the base ROM, measures it through its open descriptor and fills the BaseRom that
 * closeBaseRom later releases.
 */
#include "romquarry/scan/base_rom.h"

#include <sys/stat.h>

#include "common/open_input.h"

bool openBaseRom(BaseRom& rom, const char* path)
{
	rom.path = path;
	rom.stream = openInput(path, "rb");
	if (!rom.stream)
		return false;
	struct stat st;
	int fd = fileno(rom.stream);
	// Without a descriptor the path is measured; if measuring fails, the ROM still opens, its size
	// unknown.
	bool measured = fd >= 0 ? fstat(fd, &st) == 0 : stat(path, &st) == 0;
	rom.sizeKnown = measured && S_ISREG(st.st_mode);
	rom.size = rom.sizeKnown ? uint64_t(st.st_size) : 0;
	rom.file = measured ? FileIdentity{true, uint64_t(st.st_dev), uint64_t(st.st_ino)} : FileIdentity{false, 0, 0};
	return true;
}

void closeBaseRom(BaseRom& rom)
{
	if (rom.stream)
		fclose(rom.stream);
	rom.stream = nullptr;
}
