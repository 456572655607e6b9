// Writes a stand-in base ROM: SIZE bytes of a fixed pseudo-random pattern,
// the same on every run, or zeros with --blank.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
	bool blank = argc == 4 && strcmp(argv[1], "--blank") == 0;
	if (argc != 3 && !blank) {
		fprintf(stderr, "usage: %s [--blank] PATH SIZE\n", argv[0]);
		return 1;
	}
	// Counted from the end, PATH and SIZE are found with or without --blank.
	const char* path = argv[argc - 2];
	// Base 0 takes hexadecimal too: 0x1000 is 4096 bytes.
	uint64_t size = strtoull(argv[argc - 1], nullptr, 0);
	FILE* out = fopen(path, "wb");
	if (!out) {
		fprintf(stderr, "cannot create %s\n", path);
		return 1;
	}
	std::vector<unsigned char> block(1 << 16);
	// Must not be zero, which the shifts below would never leave; it carries over from block to
	// block.
	uint32_t state = 0x2468ACE1u;
	for (uint64_t done = 0; done < size;) {
		for (unsigned char& byte : block) {
			state ^= state << 13;
			state ^= state >> 17;
			state ^= state << 5;
			byte = blank ? 0 : static_cast<unsigned char>(state >> 24);
		}
		// The last block is cut short: a SIZE of 70000 writes 65536 bytes, then 4464.
		size_t n = size - done < block.size() ? size_t(size - done) : block.size();
		if (fwrite(block.data(), 1, n, out) != n) {
			fprintf(stderr, "cannot write %s\n", path);
			return 1;
		}
		done += n;
	}
	// Buffered bytes may be written only here, so a full disk can first show now.
	if (fclose(out) != 0) {
		fprintf(stderr, "cannot write %s\n", path);
		return 1;
	}
	return 0;
}
