// Writes a large disassembly-style project into DIR: SOURCES assembly
// sources picked by ld_script.txt (every tenth reached through an include),
// DIRECTIVES base-ROM directives between them, and a 16 MiB baserom.gba.
// Directives come in runs of touching spans, now and then overlapping the
// run before; most are small, a few up to 64 KiB. The same arguments give
// the same project.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

static const uint32_t ROM_SIZE = 16 << 20;

static uint64_t next(uint64_t& state)
{
	state ^= state << 13;
	state ^= state >> 7;
	state ^= state << 17;
	return state;
}

static uint32_t spanSize(uint64_t& state)
{
	uint64_t pick = next(state) % 10000;
	if (pick < 9600)
		return 4 + uint32_t(next(state) % 61);
	if (pick < 9995)
		return 64 + uint32_t(next(state) % 961);
	return 1024 + uint32_t(next(state) % (65536 - 1024 + 1));
}

static FILE* create(const std::string& path)
{
	FILE* f = fopen(path.c_str(), "w");
	if (!f) {
		fprintf(stderr, "cannot create %s\n", path.c_str());
		exit(1);
	}
	return f;
}

int main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s DIR SOURCES DIRECTIVES\n", argv[0]);
		return 1;
	}
	std::string dir = argv[1];
	long sources = atol(argv[2]);
	long directives = atol(argv[3]);
	mkdir(dir.c_str(), 0777);
	mkdir((dir + "/data").c_str(), 0777);

	FILE* rom = create(dir + "/baserom.gba");
	std::vector<unsigned char> block(1 << 16);
	uint64_t state = 0x9E3779B97F4A7C15ull;
	for (uint32_t done = 0; done < ROM_SIZE; done += uint32_t(block.size())) {
		for (unsigned char& b : block)
			b = static_cast<unsigned char>(next(state));
		fwrite(block.data(), 1, block.size(), rom);
	}
	fclose(rom);

	static const char* const sections[] = {".rodata", "script_data", "gfx_data"};
	FILE* script = create(dir + "/ld_script.txt");
	fprintf(script, "SECTIONS {\n    .text : { asm/crt0.o(.text); src/main.o(.text); }\n");
	uint64_t cursor = 0x100;
	long written = 0;
	for (long s = 0; s < sources; s++) {
		std::string name = "data/d" + std::to_string(s);
		fprintf(script, "    %s.o(%s);\n", name.c_str(), sections[s % 3]);
		FILE* source = create(dir + "/" + name + ".s");
		FILE* target = source;
		if (s % 10 == 0) {
			fprintf(source, "\t.section .rodata\n\t.include \"%s.inc\"\n", name.c_str());
			target = create(dir + "/" + name + ".inc");
		}
		long share = (directives - written) / (sources - s);
		for (long d = 0; d < share; d++) {
			uint32_t size = spanSize(state);
			uint64_t pick = next(state) % 100;
			if (pick < 3)
				cursor = cursor > 0x800 ? cursor - next(state) % 0x800 : cursor; // overlap
			else if (pick < 10)
				cursor += next(state) % 0x100; // gap
			if (cursor + size > ROM_SIZE)
				cursor = 0x100 + next(state) % 0x1000;
			fprintf(target, "gLabel_%lX:\n\t.incbin \"baserom.gba\", 0x%llX, 0x%X\n", written,
			        (unsigned long long)cursor, size);
			cursor += size;
			written++;
		}
		if (target != source)
			fclose(target);
		fclose(source);
	}
	fprintf(script, "    /DISCARD/ : { *(*); }\n}\n");
	fclose(script);
	return 0;
}
