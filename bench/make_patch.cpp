// Writes a ROM image of SIZE bytes and an IPS patch of RECORDS records of
// 4 KiB each, spread over the image's first 16 MiB: scattered so that many
// overlap, or with "apart" as LAYOUT, evenly spaced in ascending order
// without overlapping, as a project's patch lies.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
	if (argc != 5 && argc != 6) {
		fprintf(stderr, "usage: %s ROM SIZE PATCH RECORDS [apart]\n", argv[0]);
		return 1;
	}
	uint64_t size = strtoull(argv[2], nullptr, 0);
	long records = atol(argv[4]);
	bool apart = argc == 6 && std::string(argv[5]) == "apart";
	FILE* rom = fopen(argv[1], "wb");
	FILE* patch = fopen(argv[3], "wb");
	if (!rom || !patch)
		return 1;
	std::vector<unsigned char> block(1 << 16);
	for (uint64_t done = 0; done < size; done += block.size()) {
		for (size_t i = 0; i < block.size(); i++)
			block[i] = static_cast<unsigned char>((done + i) * 31 >> 3);
		fwrite(block.data(), 1, size - done < block.size() ? size - done : block.size(), rom);
	}
	const uint32_t recordSize = 4096;
	uint64_t room = (size < (16u << 20) ? size : (16u << 20)) - recordSize;
	fwrite("PATCH", 1, 5, patch);
	for (long r = 0; r < records; r++) {
		uint32_t offset = apart ? uint32_t(room / uint64_t(records) * uint64_t(r))
		                        : uint32_t((uint64_t(r) * 4099 * 997) % room);
		if (offset == 0x454F46)
			offset--;
		unsigned char header[5] = {static_cast<unsigned char>(offset >> 16), static_cast<unsigned char>(offset >> 8),
		                           static_cast<unsigned char>(offset), recordSize >> 8, recordSize & 0xFF};
		fwrite(header, 1, 5, patch);
		for (uint32_t i = 0; i < recordSize; i++)
			putc(int((r + i) & 0xFF), patch);
	}
	fwrite("EOF", 1, 3, patch);
	return fclose(rom) != 0 || fclose(patch) != 0;
}
