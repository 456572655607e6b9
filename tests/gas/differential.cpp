// The differential test of romquarry --gas against the GNU assembler, on
// generated projects. For each: every source must assemble to the pieces the
// generator put in (the generator checked); romquarry --gas's patch, applied
// to a blank image of the base ROM's size, must give exactly the spans' bytes
// and nothing else, and the sources assembled against that image must give
// objects byte for byte those from the real base ROM. Where the read logger
// is built, the assembler runs under it and its reads of the base ROM are
// the judge of which bytes are taken: the generator's pieces must match
// them, and the patch must cover exactly them.
//
//   gas_differential [--self-check] [--ips32] [--pending NAME]... [--keep DIR] ROMQUARRY ROMSPLICE COUNT SEED
//
// --self-check checks the generator alone; --ips32 gives every fourth project
// a base ROM above 16 MiB, patched as IPS32; --pending NAME draws also a
// construct added to the generator last (NAME as project_gen.h lists
// them, or all; the option may be repeated); --keep writes the projects
// under DIR and leaves them. Status 77 (skipped) without arm-none-eabi-as.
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
	uint32_t pending = 0; // GAS_PENDING_* bits
	std::string keep;
	std::string romquarry, romsplice, assembler;
	std::string env, logger; // both empty where reads are not logged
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

// The spans of a read log, "OFFSET SIZE" a line, in the order read.
std::vector<ByteSpan> readLog(const std::string& text)
{
	std::vector<ByteSpan> spans;
	const char* at = text.c_str();
	char* end = nullptr;
	while (*at != '\0') {
		uint64_t offset = strtoull(at, &end, 10);
		uint64_t size = strtoull(end, &end, 10);
		spans.emplace_back(offset, size);
		at = *end == '\n' ? end + 1 : end;
	}
	return spans;
}

// What the assembler took from the base ROM, for the whole project.
struct Reads {
	bool logged = false;
	std::vector<std::vector<ByteSpan>> bySource;
};

// Assembles every source in `root` into objects[i]; "" or what went wrong.
// With `reads`, under the read logger, noting each source's reads.
std::string assembleAll(const Settings& s, const GasProject& p, const std::string& root,
                        std::vector<std::string>& objects, Reads* reads = nullptr)
{
	objects.clear();
	bool logging = reads != nullptr && !s.logger.empty();
	if (reads != nullptr)
		*reads = Reads{logging, {}};
	const std::string log = root + "/reads.log";
	for (const GasCaseSource& source : p.sources) {
		std::vector<std::string> args = p.args;
		args.insert(args.end(), {"-o", "object.o", source.name});
		std::vector<std::string> command = {s.assembler};
		if (logging) {
			std::filesystem::remove(log);
			command = {s.env, "LD_PRELOAD=" + s.logger, "READ_LOGGER_FILE=" + root + "/" + p.rom,
			           "READ_LOGGER_LOG=" + log, s.assembler};
		}
		RunResult r;
		if (p.preprocess.empty()) {
			args.insert(args.begin(), command.begin() + 1, command.end());
			r = run(command[0], args, root);
		} else {
			// The source through the command, into the assembler's
			// standard input, as a project's rule pipes it.
			std::string line = p.preprocess;
			line.replace(line.find("{}"), 2, "'" + source.name + "'");
			line += " |";
			for (const std::string& word : command)
				line += " '" + word + "'";
			for (size_t i = 0; i + 1 < args.size(); i++)
				line += " '" + args[i] + "'";
			r = run("/bin/sh", {"-c", line}, root);
		}
		if (r.status != 0)
			return "the assembler refuses " + source.name + ":\n" + r.err;
		objects.push_back(readFile(root + "/object.o"));
		if (logging)
			reads->bySource.push_back(readLog(fileExists(log) ? readFile(log) : ""));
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

std::string describeSpans(const std::vector<ByteSpan>& spans)
{
	std::string text;
	for (const ByteSpan& span : spans)
		text += " " + std::to_string(span.first) + "+" + std::to_string(span.second);
	return text.empty() ? " (none)" : text;
}

std::string checkGenerator(const GasProject& p, const std::vector<std::string>& objects, const Reads& reads)
{
	for (size_t i = 0; i < p.sources.size(); i++) {
		std::string bytes;
		if (!objectBytes(objects[i], bytes))
			return p.sources[i].name + ": the object cannot be read";
		std::string difference = firstDifference(bytes, expectedBytes(p, p.sources[i]));
		if (!difference.empty())
			return p.sources[i].name + ": the assembler takes other bytes than the generator put in: " + difference;
		if (!reads.logged)
			continue;
		std::vector<ByteSpan> pieces;
		for (const GasPiece& piece : p.sources[i].pieces)
			if (piece.kind == GasPiece::ROM && piece.size > 0)
				pieces.emplace_back(piece.offset, piece.size);
		if (reads.bySource[i] != pieces)
			return p.sources[i].name + ": the assembler reads" + describeSpans(reads.bySource[i]) +
			       " of the base ROM, the generator put in" + describeSpans(pieces);
	}
	return "";
}

// The judge of the bytes taken: the assembler's logged reads, or where
// they are not logged, the generator's pieces.
std::vector<ByteSpan> takenSpans(const GasProject& p, const Reads& reads)
{
	if (!reads.logged)
		return gasProjectSpans(p);
	std::vector<ByteSpan> spans;
	for (const std::vector<ByteSpan>& source : reads.bySource)
		spans.insert(spans.end(), source.begin(), source.end());
	return spans;
}

std::string checkReader(const Settings& s, const GasProject& p, const std::string& root, bool ips32,
                        const std::vector<std::string>& objects, const Reads& reads)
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
	std::vector<ByteSpan> spans = takenSpans(p, reads);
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
	GasProject p = generateGasProject(seed, large, s.pending);
	writeProject(p, root + "/real", p.romBytes);
	std::vector<std::string> objects;
	Reads reads;
	std::string problem = assembleAll(s, p, root + "/real", objects, &reads);
	if (problem.empty())
		problem = checkGenerator(p, objects, reads);
	if (problem.empty() && !s.selfCheckOnly)
		problem = checkReader(s, p, root, large, objects, reads);
	return problem;
}

// The --pending options that ask for `pending` again.
std::string pendingFlags(uint32_t pending)
{
	static const char* const names[] = {"exitm-repeat", "exitm-break", "exitm-macro", "repeat-names",
	                                    "cond-names",   "mexit",       "forward",     "absolute",
	                                    "skipped-labels", "ifc-quotes", "symbol-names"};
	if (pending == GAS_PENDING_ALL)
		return " --pending all";
	std::string flags;
	for (const char* name : names)
		if (pending & gasPendingBit(name))
			flags += std::string(" --pending ") + name;
	return flags;
}

bool readSettings(int argc, char** argv, Settings& s)
{
	int i = 1;
	for (; i < argc && argv[i][0] == '-'; i++) {
		if (strcmp(argv[i], "--self-check") == 0)
			s.selfCheckOnly = true;
		else if (strcmp(argv[i], "--ips32") == 0)
			s.ips32 = true;
		else if (strcmp(argv[i], "--pending") == 0 && i + 1 < argc && gasPendingBit(argv[i + 1]) != 0)
			s.pending |= gasPendingBit(argv[++i]);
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
		fprintf(stderr, "usage: %s [--self-check] [--ips32] [--pending NAME]... [--keep DIR] ROMQUARRY ROMSPLICE COUNT SEED\n", argv[0]);
		return 2;
	}
	s.assembler = findOnPath("arm-none-eabi-as");
	if (s.assembler.empty()) {
		printf("skipped: arm-none-eabi-as is not on PATH (Debian: binutils-arm-none-eabi), and the assembler "
		       "is the authority these projects are checked against\n");
		return SKIPPED;
	}
#ifdef GAS_READ_LOGGER
	s.env = findOnPath("env");
	if (!s.env.empty())
		s.logger = GAS_READ_LOGGER;
#endif
	ScratchDir scratch;
	uint64_t failures = 0;
	for (uint64_t i = 0; i < s.count; i++) {
		uint64_t seed = s.seed + i;
		std::string root = (s.keep.empty() ? scratch.path : s.keep) + "/project_" + std::to_string(seed);
		std::filesystem::remove_all(root);
		bool large = s.ips32 && i % 4 == 3;
		std::string problem = runProject(s, seed, root, large);
		if (!problem.empty()) {
			failures++;
			fprintf(stderr, "project %llu: %s\n  again: %s%s%s%s --keep DIR %s %s 1 %llu\n", (unsigned long long)seed,
			        problem.c_str(), argv[0], s.selfCheckOnly ? " --self-check" : "", large ? " --ips32" : "",
			        pendingFlags(s.pending).c_str(), s.romquarry.c_str(), s.romsplice.c_str(),
			        (unsigned long long)seed);
		}
		if (s.keep.empty())
			std::filesystem::remove_all(root);
	}
	printf("%llu of %llu generated projects agree with the assembler (seeds %llu to %llu)%s\n",
	       (unsigned long long)(s.count - failures), (unsigned long long)s.count, (unsigned long long)s.seed,
	       (unsigned long long)(s.seed + s.count - 1), s.selfCheckOnly ? ", generator only" : "");
	return failures == 0 ? 0 : 1;
}
