// The differential test of romquarry --gas against the GNU assembler, on
// generated projects. For each: every source must assemble to the pieces the
// generator put in (the generator checked); romquarry --gas's patch, applied
// to a blank image of the base ROM's size, must give exactly the spans' bytes
// and nothing else, and the sources assembled against that image must give
// objects byte for byte those from the real base ROM.
//
//   gas_differential [--self-check] [--ips32] [--keep DIR] ROMQUARRY ROMSPLICE COUNT SEED
//
// --self-check checks the generator alone; --ips32 gives every fourth project
// a base ROM above 16 MiB, patched as IPS32; --keep writes the projects under
// DIR and leaves them. Status 77 (skipped) without arm-none-eabi-as.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "project_gen.h"
#include "gas_support.h"
#include "support.h"

namespace {

const int SKIPPED = 77;

struct Settings {
	bool selfCheckOnly = false;
	bool ips32 = false;
	std::string keep;
	std::string romquarry, romsplice, assembler;
	uint64_t count = 0, seed = 0;
};

void writeProject(const GasProject& p, const std::string& root, const std::string& rom)
{
	for (const GasProjectFile& f : p.files) {
		std::filesystem::create_directories(std::filesystem::path(root + "/" + f.name).parent_path());
		writeFile(root + "/" + f.name, f.bytes);
	}
	std::filesystem::create_directories(std::filesystem::path(root + "/" + p.rom).parent_path());
	writeFile(root + "/" + p.rom, rom);
}

// Assembles every source in `root` into objects[i]; "" or what went wrong.
std::string assembleAll(const Settings& s, const GasProject& p, const std::string& root,
                        std::vector<std::string>& objects)
{
	objects.clear();
	for (const GasCaseSource& source : p.sources) {
		std::vector<std::string> args = p.args;
		args.insert(args.end(), {"-o", "object.o", source.name});
		RunResult r;
		if (p.preprocess.empty()) {
			r = run(s.assembler, args, root);
		} else {
			// The source through the command, into the assembler's
			// standard input, as a project's rule pipes it.
			std::string line = p.preprocess;
			line.replace(line.find("{}"), 2, "'" + source.name + "'");
			line += " | '" + s.assembler + "'";
			for (size_t i = 0; i + 1 < args.size(); i++)
				line += " '" + args[i] + "'";
			r = run("/bin/sh", {"-c", line}, root);
		}
		if (r.status != 0)
			return "the assembler refuses " + source.name + ":\n" + r.err;
		objects.push_back(readFile(root + "/object.o"));
	}
	return "";
}

std::string expectedBytes(const GasProject& p, const GasCaseSource& source)
{
	std::string bytes;
	for (const GasPiece& piece : source.pieces) {
		if (piece.kind == GasPiece::TEXT)
			bytes += piece.text;
		else if (piece.kind == GasPiece::ROM)
			bytes += p.romBytes.substr(piece.offset, piece.size);
		else
			for (const GasProjectFile& f : p.files)
				if (f.name == piece.file)
					bytes += f.bytes.substr(piece.offset, piece.size);
	}
	return bytes;
}

std::string checkGenerator(const GasProject& p, const std::vector<std::string>& objects)
{
	for (size_t i = 0; i < p.sources.size(); i++) {
		std::string bytes;
		if (!objectBytes(objects[i], bytes))
			return p.sources[i].name + ": the object cannot be read";
		std::string difference = firstDifference(bytes, expectedBytes(p, p.sources[i]));
		if (!difference.empty())
			return p.sources[i].name + ": the assembler takes other bytes than the generator put in: " + difference;
	}
	return "";
}

std::string checkReader(const Settings& s, const GasProject& p, const std::string& root, bool ips32,
                        const std::vector<std::string>& objects)
{
	std::vector<std::string> args = {"--gas", "--rom", p.rom, "-o", "patch.ips"};
	if (ips32)
		args.push_back("--ips32");
	args.insert(args.end(), p.args.begin(), p.args.end());
	if (!p.preprocess.empty())
		args.insert(args.end(), {"--preprocess", p.preprocess});
	for (const GasCaseSource& source : p.sources)
		args.push_back(source.name);
	RunResult r = run(s.romquarry, args, root + "/real");
	if (r.status != 0)
		return "romquarry --gas fails with status " + std::to_string(r.status) + ":\n" + r.err;
	std::vector<ByteSpan> spans = gasProjectSpans(p);
	if (joinSpans(spans).empty()) {
		// Nothing taken from the base ROM: no patch, and the run says so.
		if (fileExists(root + "/real/patch.ips"))
			return "romquarry --gas writes a patch where the project takes no bytes of the base ROM";
		if (r.out.find("No " + p.rom + " hunks found!\n") == std::string::npos)
			return "romquarry --gas does not say that it found no hunks:\n" + r.out;
		return "";
	}
	std::string patch = readFile(root + "/real/patch.ips");
	if (!ips32) {
		std::string problem = patchProblem(patch, p.romBytes, spans);
		if (!problem.empty())
			return problem;
	}
	writeFile(root + "/blank.gba", std::string(p.romBytes.size(), '\0'));
	r = run(s.romsplice, {root + "/blank.gba", root + "/real/patch.ips", root + "/patched.gba"});
	if (r.status != 0)
		return "romsplice fails with status " + std::to_string(r.status) + ":\n" + r.err;
	std::string patched = readFile(root + "/patched.gba");
	std::string difference = firstDifference(patched, imageOfSpans(p.romBytes, p.romBytes.size(), spans));
	if (!difference.empty())
		return "the patched blank image is not the spans' bytes: " + difference;
	writeProject(p, root + "/patched", patched);
	std::vector<std::string> fromPatched;
	std::string problem = assembleAll(s, p, root + "/patched", fromPatched);
	if (!problem.empty())
		return "with the patched image, " + problem;
	for (size_t i = 0; i < objects.size(); i++)
		if (fromPatched[i] != objects[i])
			return p.sources[i].name + ": the object from the patched image differs from the real one";
	return "";
}

// "" when project `seed` passes, otherwise what went wrong.
std::string runProject(const Settings& s, uint64_t seed, const std::string& root, bool large)
{
	GasProject p = generateGasProject(seed, large);
	writeProject(p, root + "/real", p.romBytes);
	std::vector<std::string> objects;
	std::string problem = assembleAll(s, p, root + "/real", objects);
	if (problem.empty())
		problem = checkGenerator(p, objects);
	if (problem.empty() && !s.selfCheckOnly)
		problem = checkReader(s, p, root, large, objects);
	return problem;
}

bool readSettings(int argc, char** argv, Settings& s)
{
	int i = 1;
	for (; i < argc && argv[i][0] == '-'; i++) {
		if (strcmp(argv[i], "--self-check") == 0)
			s.selfCheckOnly = true;
		else if (strcmp(argv[i], "--ips32") == 0)
			s.ips32 = true;
		else if (strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
			s.keep = argv[++i];
		else
			return false;
	}
	if (argc - i != 4)
		return false;
	s.romquarry = std::filesystem::absolute(argv[i]).string();
	s.romsplice = std::filesystem::absolute(argv[i + 1]).string();
	s.count = strtoull(argv[i + 2], nullptr, 10);
	s.seed = strtoull(argv[i + 3], nullptr, 10);
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	Settings s;
	if (!readSettings(argc, argv, s)) {
		fprintf(stderr, "usage: %s [--self-check] [--ips32] [--keep DIR] ROMQUARRY ROMSPLICE COUNT SEED\n", argv[0]);
		return 2;
	}
	s.assembler = findOnPath("arm-none-eabi-as");
	if (s.assembler.empty()) {
		printf("skipped: arm-none-eabi-as is not on PATH (Debian: binutils-arm-none-eabi), and the assembler "
		       "is the authority these projects are checked against\n");
		return SKIPPED;
	}
	ScratchDir scratch;
	uint64_t failures = 0;
	for (uint64_t i = 0; i < s.count; i++) {
		uint64_t seed = s.seed + i;
		std::string root = (s.keep.empty() ? scratch.path : s.keep) + "/project_" + std::to_string(seed);
		std::filesystem::remove_all(root);
		std::string problem = runProject(s, seed, root, s.ips32 && i % 4 == 3);
		if (!problem.empty()) {
			failures++;
			fprintf(stderr, "project %llu: %s\n  again: %s --keep DIR %s %s 1 %llu\n", (unsigned long long)seed,
			        problem.c_str(), argv[0], s.romquarry.c_str(), s.romsplice.c_str(), (unsigned long long)seed);
		}
		if (s.keep.empty())
			std::filesystem::remove_all(root);
	}
	printf("%llu of %llu generated projects agree with the assembler (seeds %llu to %llu)%s\n",
	       (unsigned long long)(s.count - failures), (unsigned long long)s.count, (unsigned long long)s.seed,
	       (unsigned long long)(s.seed + s.count - 1), s.selfCheckOnly ? ", generator only" : "");
	return failures == 0 ? 0 : 1;
}
