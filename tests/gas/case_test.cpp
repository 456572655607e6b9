// The table of one-construct sources under tests/gas/cases/, held against the
// GNU assembler (each source assembles to exactly the bytes the case lists)
// and against romquarry --gas (the patch sets exactly the listed spans, or
// the run fails at the listed line).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_table.h"
#include "gas_support.h"
#include "support.h"

namespace {

// Each test reads its case afresh and has its own scratch directory. A malformed expect file fails
// the test in SetUp, and the body does not run.
struct GasCaseTable : ::testing::TestWithParam<std::string> {
	void SetUp() override
	{
		std::string error;
		ASSERT_TRUE(readGasCase(std::string(GAS_CASES) + "/" + GetParam(), c, error)) << error;
	}
	GasCase c;
	ScratchDir dir;
};

// What the object of `source` must hold, from the files laid out in `root`.
std::string expectedObjectBytes(const GasCaseSource& source, const std::string& root, const std::string& rom)
{
	// ROM pieces are cut from the image already in memory, OTHER pieces from the file laid out
	// under `root`.
	std::string bytes;
	for (const GasPiece& p : source.pieces) {
		if (p.kind == GasPiece::TEXT)
			bytes += p.text;
		else
			bytes += (p.kind == GasPiece::ROM ? rom : readFile(root + "/" + p.file)).substr(p.offset, p.size);
	}
	return bytes;
}

// Runs `program` in `dir` on `source`, given as `-` on standard input
// when the case says so.
RunResult runOnSource(const GasCase& c, const std::string& program, std::vector<std::string> args,
                      const ScratchDir& dir, const std::string& source)
{
	// Only the assembler needs the pipeline built here; romquarry gets the command through its own
	// --preprocess option.
	if (!c.preprocess.empty() && program != ROMQUARRY) {
		// The assembler at the end of the pipeline, as a project's rule has it.
		std::string quoted = "'" + source + "'";
		std::string command = c.preprocess;
		bool placed = false;
		for (size_t at; (at = command.find("{}")) != std::string::npos; placed = true)
			command.replace(at, 2, quoted);
		// With `{}` in the command, `cmd {}` becomes `cmd 'case.s' | 'as'`; without it, `{ cmd; }
		// <'case.s' | 'as'`. The shell returns the status of the last program, the assembler.
		std::string line = (placed ? command : "{ " + command + "; } <" + quoted) + " | '" + program + "'";
		for (const std::string& arg : args)
			line += " '" + arg + "'";
		return run("/bin/sh", {"-c", line}, dir.path);
	}
	if (!c.standardInput) {
		args.push_back(source);
		return run(program, args, dir.path);
	}
	args.push_back("-");
	return runWithInput(program, args, dir.path, readFile(dir / source));
}

bool hasLineStarting(const std::string& text, const std::string& start)
{
	for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
		if (text.compare(at, start.size(), start) == 0)
			return true;
		// On the last line `find` returns npos, and npos + 1 wraps to 0, which would start the
		// search over without end.
		if (text.find('\n', at) == std::string::npos)
			break;
	}
	return false;
}

// Assembles each source by itself, with the `later` files present, and compares the object's bytes
// with the listed pieces.
TEST_P(GasCaseTable, AssemblerTakesTheListedBytes)
{
	std::string as = findOnPath("arm-none-eabi-as");
	if (as.empty())
		GTEST_SKIP() << "arm-none-eabi-as is not on PATH (Debian: binutils-arm-none-eabi), so the table is not "
		                "checked against the assembler";
	std::string error;
	ASSERT_TRUE(layOutGasCase(c, dir.path, true, error)) << error;
	std::string rom = readFile(dir / c.rom);
	for (const GasCaseSource& source : c.sources) {
		// The assembler is given the labels already rewritten; the reader's test leaves the source
		// with its `name::` form.
		if (c.globalLabels)
			writeFile(dir / source.name, expandGlobalLabels(readFile(dir / source.name)));
		std::vector<std::string> args = c.args;
		args.insert(args.end(), {"-o", "object.o"});
		RunResult r = runOnSource(c, as, args, dir, source.name);
		// A `fails` case means the assembler must refuse each source too, unless the case says
		// `assembler passes`.
		if (!c.failsAt.empty() && !c.assemblerPasses) {
			EXPECT_NE(r.status, 0) << source.name << ": the assembler takes what the case says it refuses";
			continue;
		}
		ASSERT_EQ(r.status, 0) << source.name << ":\n" << r.err;
		for (const std::string& at : c.warnsAt)
			EXPECT_NE(r.err.find(at + ": Warning:"), std::string::npos) << "no warning at " << at << ":\n" << r.err;
		// Here the assembler passes what the reader must refuse; success is all that is checked,
		// not the bytes.
		if (!c.failsAt.empty())
			continue;
		std::string bytes;
		ASSERT_TRUE(objectBytes(readFile(dir / "object.o"), bytes)) << source.name;
		EXPECT_EQ(firstDifference(bytes, expectedObjectBytes(source, dir.path, rom)), "") << source.name;
	}
}

// Gives all sources to one romquarry run, without the `later` files, and checks the single patch
// against the spans of all of them together.
TEST_P(GasCaseTable, ReaderTakesTheListedSpans)
{
	std::string error;
	ASSERT_TRUE(layOutGasCase(c, dir.path, false, error)) << error;
	std::vector<std::string> args = {"--gas"};
	if (c.rom != "baserom.gba")
		args.insert(args.end(), {"--rom", c.rom});
	args.insert(args.end(), {"-o", "out.ips"});
	args.insert(args.end(), c.args.begin(), c.args.end());
	if (!c.preprocess.empty())
		args.insert(args.end(), {"--preprocess", c.preprocess});
	// The last source is left out because runOnSource adds it, as a name or as `-` with its
	// contents on standard input.
	for (size_t i = 0; i + 1 < c.sources.size(); i++)
		args.push_back(c.sources[i].name);
	RunResult r = runOnSource(c, ROMQUARRY, args, dir, c.sources.back().name);
	if (!c.failsAt.empty()) {
		EXPECT_EQ(r.status, 1) << r.err;
		// The error must open the output, as in `case.s:3: `, so a warning printed before it fails
		// the test.
		EXPECT_EQ(r.err.compare(0, c.failsAt.size() + 2, c.failsAt + ": "), 0) << r.err;
		EXPECT_FALSE(fileExists(dir / "out.ips"));
		return;
	}
	ASSERT_EQ(r.status, 0) << r.err;
	for (const std::string& at : c.warnsAt)
		EXPECT_TRUE(hasLineStarting(r.err, at + ": ")) << "no warning at " << at << ":\n" << r.err;
	// A case that lists no warnings demands silence, so an unexpected one is caught as well.
	if (c.warnsAt.empty()) {
		EXPECT_EQ(r.err, "");
	}
	EXPECT_EQ(patchProblem(readFile(dir / "out.ips"), readFile(dir / c.rom), gasCaseSpans(c)), "");
}

// The directory name becomes part of the test name, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GasCaseTable, ::testing::ValuesIn(gasCaseNames(GAS_CASES)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
