// A project adopting romquarry, as its developers meet the tool: the --gas
// rule given every source or too few, what --gas says when it finds
// nothing, the context lines at the limits (a span across 16 MiB, a number
// followed by an operator, a linker script by another name), a map whose
// colours tell apart sources that all sit in data/, the badge, and the two
// Makefile traps the README warns of.
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "example_project.h"
#include "scratch_project.h"
#include "support.h"
#include "texts.h"

namespace {

const std::string NEEDS_IPS32 = "  a base ROM beyond 16 MiB needs an IPS32 patch: run romquarry with --ips32\n";
const std::string EVALUATES = "  romquarry --gas reads the directive as the assembler does, and evaluates expressions\n";
const std::string PLACED = ".rodata, script_data or gfx_data";
const uint64_t MiB = 1 << 20;

// A project in a scratch directory: its files and, unless `romSize` is 0,
// a stand-in base ROM of that size.
void setUp(ScratchProject& p, const Files& files, uint64_t romSize = 0x10000)
{
	p.writeFiles(files);
	if (romSize > 0)
		p.writeRom(romSize);
}

const std::string& makeProgram()
{
	static const std::string make = findOnPath("make");
	return make;
}

// The records of the patch at `path`, or none with a failure.
std::vector<Span> recordsOf(const std::string& path)
{
	bool ok = false;
	std::vector<Span> records = readPatchRecords(readFile(path), ok);
	EXPECT_TRUE(ok) << path;
	return records;
}

// The README's fenced makefile block that holds `mark`.
std::string readmeMakefileBlock(const std::string& mark)
{
	std::string text = readFile(std::string(SOURCE_ROOT) + "/README.md");
	const std::string open = "```makefile\n", close = "```\n";
	for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
		at += open.size();
		size_t end = text.find(close, at);
		std::string block = text.substr(at, end - at);
		if (block.find(mark) != std::string::npos)
			return block;
		at = end;
	}
	ADD_FAILURE() << "the README has no makefile block with " << mark;
	return "";
}

// 1. The rule's source list, run by make in a copy of the --gas fixture:
// every source passed, the patch has the bytes that asm/code.s takes
// through data/jump_tables.inc; a list of the data sources alone leaves
// them out, as the README says; an empty list reads the linker script.
TEST(AdoptionGasRule, EverySourceGivesTheWholePatch)
{
	if (makeProgram().empty())
		GTEST_SKIP() << "make is not installed";
	ScratchDir dir;
	std::filesystem::copy(std::string(SOURCE_ROOT) + "/tests/gas/fixture", dir.path,
	                      std::filesystem::copy_options::recursive);
	writeFile(dir / "baserom_us.gba", romBytes(0x10000));
	auto make = [&dir](const std::vector<std::string>& extra) {
		std::vector<std::string> args{"--no-print-directory", "-B", "ROMQUARRY=" + std::string(ROMQUARRY)};
		args.insert(args.end(), extra.begin(), extra.end());
		return run(makeProgram(), args, dir.path);
	};
	const std::vector<Span> data = {{0x1000, 0x820}, {0x3000, 0x240}, {0x8000, 120}, {0xF000, 0x1000}};
	std::vector<Span> all = data;
	all.insert(all.begin() + 2, Span{0x5000, 0x300});

	RunResult r = make({});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(recordsOf(dir / "baserom_us.ips"), all);
	std::string deps = readFile(dir / "baserom_us.ips.d");
	EXPECT_NE(deps.find(" asm/code.s \\\n data/jump_tables.inc \\\n"), std::string::npos) << deps;

	// The data variable alone: asm/code.s is not read, and its bytes are gone.
	r = make({"ALL_ASM_SRCS=$(DATA_SRCS)"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(recordsOf(dir / "baserom_us.ips"), data);

	// An empty list: the linker script is looked for, and the one the
	// project has is named.
	r = make({"ALL_ASM_SRCS="});
	EXPECT_EQ(r.status, 2);
	EXPECT_EQ(r.err.substr(0, r.err.find("make: ***")),
	          "unable to open \"ld_script.txt\" for reading\n"
	          "  No such file or directory\n"
	          "  run romquarry in the project root, which holds baserom_us.gba and ld_script.txt\n"
	          "  hint: ldscript.txt in the project root may be its linker script: add -T ldscript.txt\n"
	          "  hint: romquarry --gas with the sources the build assembles reads no linker script\n");
}

// 1. With --gas, what was read when nothing was found; the plain reading's
// text as it was.
TEST(AdoptionNoHunks, GasSaysHowManySourcesWereReadAndWhence)
{
	const std::string noHunks = "No baserom.gba hunks found!\n";
	struct Case {
		const char* name;
		Files files;
		std::vector<std::string> args;
		std::string out; // after the banner
	};
	const std::string nothing = "@ nothing from the base ROM\n";
	const Case cases[] = {
		{"EmptyListReadsAScriptThatPlacesNothing",
		 {{"ld_script.txt", "\tbuild/data/a.o(.data);\n\tbuild/data/b.o(.data);\n"}},
		 {"--gas", "-mcpu=arm7tdmi"},
		 noHunks + "  0 sources read: those that ld_script.txt places in " + PLACED + "\n" +
		     "  name every assembly source the build assembles: romquarry --gas [OPTION]... SOURCE...\n\n"},
		{"ScriptByAnotherName",
		 {{"linker.ld", "\tdata/a.o(.rodata);\n"}, {"data/a.s", nothing}},
		 {"--gas", "-T", "linker.ld"},
		 noHunks + "  1 source read: those that linker.ld places in " + PLACED + "\n" +
		     "  name every assembly source the build assembles: romquarry --gas [OPTION]... SOURCE...\n\n"},
		{"SourcesOnTheCommandLine",
		 {{"asm/code.s", nothing}, {"data/a.s", ".include \"data/a.inc\"\n"}, {"data/a.inc", nothing}},
		 {"--gas", "asm/code.s", "data/a.s"},
		 noHunks + "  2 sources read, named on the command line\n"
		           "  no directive in them or what they include takes bytes from baserom.gba\n\n"},
		{"ThePlainReadingAsBefore",
		 {{"ld_script.txt", "\tdata/a.o(.rodata);\n"}, {"data/a.s", nothing}},
		 {},
		 noHunks + "If there are baserom.gba hunks in this project,\n"
		           "please ping Tobrin on the norvel discord,\nchannel #tessel-help.\n\n"},
	};
	for (const Case& c : cases) {
		ScratchProject p;
		setUp(p, c.files);
		RunResult r = p.run(c.args);
		EXPECT_EQ(r.status, 0) << c.name;
		EXPECT_EQ(r.err, "") << c.name;
		EXPECT_EQ(r.out, QUARRY_SPLASH + c.out) << c.name;
		EXPECT_FALSE(fileExists(p.dir / "baserom.ips")) << c.name;
	}
}

// 2. A 32 MiB project with a span from below 16 MiB to past the IPS
// limit: --ips32 is named, in both readings, and the option then writes
// the patch; a ROM of 16 MiB gets no such line, as IPS32 would not help it.
TEST(AdoptionLimits, SpanAcross16MiBNamesIps32)
{
	const std::string directive = ".incbin \"baserom.gba\", 0xF9003C, 0xBD990\n";
	const std::string sizeLine =
		"data/t.s:1: size exceeds encodable limit\n"
		"  0xBD990 bytes from 0xF9003C reach past 0x100FFFE, the end of the last IPS record\n";
	struct Case {
		uint64_t romSize;
		std::vector<std::string> args;
		std::string err;
	};
	for (const Case& c : {Case{32 * MiB, {}, sizeLine + NEEDS_IPS32},
	                      Case{32 * MiB, {"--gas", "data/t.s"}, sizeLine + NEEDS_IPS32},
	                      Case{16 * MiB, {}, sizeLine}, Case{16 * MiB + 1, {}, sizeLine + NEEDS_IPS32}}) {
		ScratchProject p;
		setUp(p, {{"ld_script.txt", "\tdata/t.o(.rodata);\n"}, {"data/t.s", directive}}, 0);
		writeSparseRom(p.dir / "baserom.gba", c.romSize, {});
		RunResult r = p.run(c.args);
		EXPECT_EQ(r.status, 1) << c.romSize;
		EXPECT_EQ(r.out, QUARRY_SPLASH);
		EXPECT_EQ(r.err, c.err) << c.romSize << " " << c.args.size();
		EXPECT_FALSE(fileExists(p.dir / "baserom.ips"));
	}
	ScratchProject p;
	setUp(p, {{"ld_script.txt", "\tdata/t.o(.rodata);\n"}, {"data/t.s", directive}}, 0);
	writeSparseRom(p.dir / "baserom.gba", 32 * MiB, {{0xF9003C, 0xBD990}});
	RunResult r = p.run({"--ips32"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	bool ok = false;
	std::vector<Span> records = readPatchRecords(readFile(p.dir / "baserom.ips"), ok, IPS32_PATCH);
	EXPECT_TRUE(ok);
	uint64_t covered = 0;
	for (const Span& record : records)
		covered += record.second;
	EXPECT_EQ(records.front().first, 0xF9003Cu);
	EXPECT_EQ(covered, 0xBD990u);
}

// 3. The plain reading on a project written for --gas: a failing directive
// whose offset or size is followed by an operator says what was read; one
// whose number is followed by a comment or nothing says nothing more.
TEST(AdoptionLimits, FirstNumberOfAnExpression)
{
	struct Case {
		const char* directive;
		std::string err;
	};
	const Case cases[] = {
		{".incbin \"baserom.gba\", 0xDA482, 0x80DB804-0x80DA482",
		 "data/t.s:1: size exceeds encodable limit\n"
		 "  0x80DB804 bytes from 0xDA482 reach past 0x100FFFE, the end of the last IPS record\n"
		 "  the size is followed by \"-\": the plain reading took its first number, 0x80DB804\n" +
		     EVALUATES},
		{".incbin \"baserom.gba\", (0x1000000), 4",
		 "data/t.s:1: offset exceeds encodable limit\n"
		 "  the offset 0x1000000 is above 0xFFFFFF, the last at which an IPS record can start\n" +
		     NEEDS_IPS32 + "  the offset is followed by \")\": the plain reading took its first number, 0x1000000\n" +
		     EVALUATES},
		{".incbin \"baserom.gba\", 0xFFFFE, 4*8",
		 "read\n"
		 "  data/t.s:1: the span of 0x4 bytes at 0xFFFFE ends at 0x100002\n"
		 "  baserom.gba has 0x100000 bytes: is it the ROM that the project is built from?\n"
		 "  the size is followed by \"*\": the plain reading took its first number, 0x4\n" +
		     EVALUATES},
		{".incbin \"baserom.gba\", (0x100)",
		 "data/t.s:1: malformed incbin\n"
		 "  no size after the offset 0x100: expected .incbin \"baserom.gba\", OFFSET, SIZE\n"
		 "  the offset is followed by \")\": the plain reading took its first number, 0x100\n" +
		     EVALUATES},
		// The size read is the number behind the operator.
		{".incbin \"baserom.gba\", 0xFFFF00 + 0x100, 0x20",
		 "read\n"
		 "  data/t.s:1: the span of 0x100 bytes at 0xFFFF00 ends at 0x1000000\n"
		 "  baserom.gba has 0x100000 bytes: is it the ROM that the project is built from?\n"
		 "  the offset is followed by \"+\": the plain reading took its first number, 0xFFFF00\n" +
		     EVALUATES},
		{".incbin \"baserom.gba\", 0xFFFFE, 0x20 // the rest",
		 "read\n"
		 "  data/t.s:1: the span of 0x20 bytes at 0xFFFFE ends at 0x10001E\n"
		 "  baserom.gba has 0x100000 bytes: is it the ROM that the project is built from?\n"},
		{".incbin \"baserom.gba\", 0xFFFFE, 0x20",
		 "read\n"
		 "  data/t.s:1: the span of 0x20 bytes at 0xFFFFE ends at 0x10001E\n"
		 "  baserom.gba has 0x100000 bytes: is it the ROM that the project is built from?\n"},
	};
	for (const Case& c : cases) {
		ScratchProject p;
		setUp(p, {{"ld_script.txt", "\tdata/t.o(.rodata);\n"}, {"data/t.s", std::string(c.directive) + "\n"}},
		         0x100000);
		RunResult r = p.run({});
		EXPECT_EQ(r.status, 1) << c.directive;
		EXPECT_EQ(r.out, QUARRY_SPLASH);
		EXPECT_EQ(r.err, c.err) << c.directive;
	}
	// --gas evaluates the first: 0x1382 bytes from 0xDA482.
	ScratchProject p;
	setUp(p, {{"data/t.s", std::string(cases[0].directive) + "\n"}}, 0x100000);
	RunResult r = p.run({"--gas", "data/t.s"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(recordsOf(p.dir / "baserom.ips"), (std::vector<Span>{{0xDA482, 0x1382}}));
}

// 3. No ld_script.txt, but a linker script by another name in the project
// root: each is named with -T. Folders and other files are not.
TEST(AdoptionLimits, LinkerScriptByAnotherName)
{
	const std::string open = "unable to open \"ld_script.txt\" for reading\n"
	                         "  No such file or directory\n"
	                         "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n";
	const std::string gas = "  hint: romquarry --gas with the sources the build assembles reads no linker script\n";
	auto named = [](const std::string& script) {
		return "  hint: " + script + " in the project root may be its linker script: add -T " + script + "\n";
	};
	struct Case {
		Files files;
		std::string err;
	};
	const Case cases[] = {
		{{{"linker.ld", "SECTIONS {}\n"}}, open + named("linker.ld") + gas},
		{{{"ldscript.txt", "SECTIONS {}\n"}}, open + named("ldscript.txt") + gas},
		{{{"rom_us.lds", ""}, {"ldscript_us.txt", ""}, {"linker/readme.txt", ""}, {"notes.ld.txt", ""}},
		 open + named("ldscript_us.txt") + named("rom_us.lds") + gas},
		{{{"Makefile", "all:\n"}}, open},
	};
	for (const Case& c : cases) {
		ScratchProject p;
		setUp(p, c.files);
		RunResult r = p.run({});
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.out, QUARRY_SPLASH);
		EXPECT_EQ(r.err, c.err);
	}
}

// 4. Every source under data/: the map is coloured by source, each named in
// the legend, while the report's tables keep the one folder.
TEST(AdoptionMap, SourcesAllUnderDataGetAColourEach)
{
	SKIP_WITHOUT_PYTHON();
	ScratchProject p;
	setUp(p, {{"ld_script.txt", "\tdata/graphics.o(.rodata);\n\tdata/sound.o(.rodata);\n\tdata/maps.o(.rodata);\n"},
	          {"data/graphics.s", ".incbin \"baserom.gba\", 0x1000, 0x2000\n"},
	          {"data/sound.s", ".include \"sound/direct_sound_samples.inc\"\n"},
	          {"sound/direct_sound_samples.inc", ".incbin \"baserom.gba\", 0x4000, 0x1000\n"},
	          {"data/maps.s", ".incbin \"baserom.gba\", 0x8000, 0x800\n"}});
	RunResult r = p.run({"--map", "map.svg", "--report", "report.txt", "--report-json", "report.json"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(reportChecked("svg", p.dir / "map.svg"),
	          "title: baserom.gba: 21.88% still from the base ROM (14336 of 65536 bytes)\n"
	          "152 64 #4e79a7 0x08001000-0x08001FFF (offset 0x001000-0x001FFF): 4096 of 4096 bytes | data/graphics.s\n"
	          "164 64 #4e79a7 0x08002000-0x08002FFF (offset 0x002000-0x002FFF): 4096 of 4096 bytes | data/graphics.s\n"
	          "188 64 #f28e2b 0x08004000-0x08004FFF (offset 0x004000-0x004FFF): 4096 of 4096 bytes | data/sound.s\n"
	          "236 64 #ed9698 0x08008000-0x08008FFF (offset 0x008000-0x008FFF): 2048 of 4096 bytes | data/maps.s\n"
	          "legend: #4e79a7 data/graphics.s: 8192 bytes, 12.50%, 1 directive\n"
	          "legend: #f28e2b data/sound.s: 4096 bytes, 6.25%, 1 directive\n"
	          "legend: #e15759 data/maps.s: 2048 bytes, 3.13%, 1 directive\n"
	          "legend: #ececec not from the base ROM\n");
	EXPECT_NE(readFile(p.dir / "map.svg").find("Coloured by the source that takes most of the cell"),
	          std::string::npos);
	std::string report = readFile(p.dir / "report.txt");
	EXPECT_NE(report.find("Bytes   Share  Directives  Folder\n14336  21.88%           3  data\n\n"), std::string::npos)
	    << report;
	EXPECT_NE(readFile(p.dir / "report.json")
	              .find("\"folders\": [\n    {\"path\": \"data\", \"bytes\": 14336, \"percent\": 21.88, \"directives\": 3}\n  ]"),
	          std::string::npos);
}

// 4. More sources under data/ than colours: the map is coloured by
// subfolder.
TEST(AdoptionMap, ManySourcesUnderDataAreColouredBySubfolder)
{
	SKIP_WITHOUT_PYTHON();
	Files files;
	std::string script;
	// Ten sources of 0x100 bytes each: four in data/gfx, three in data/sound
	// and data/maps, one cell apiece from the second on.
	const char* const subfolders[] = {"gfx", "gfx", "gfx", "gfx", "sound", "sound", "sound", "maps", "maps", "maps"};
	for (int i = 0; i < 10; i++) {
		std::string source = "data/" + std::string(subfolders[i]) + "/part" + std::to_string(i) + ".s";
		files.push_back({source, ".incbin \"baserom.gba\", " + std::to_string((i + 1) * 0x1000) + ", 0x100\n"});
		script += "\t" + source.substr(0, source.size() - 2) + ".o(.rodata);\n";
	}
	files.push_back({"ld_script.txt", script});
	ScratchProject p;
	setUp(p, files);
	RunResult r = p.run({"--map", "map.svg"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	// A sixteenth of each cell: a quarter of the colour and 12/256 more.
	const std::string gfx = "#cbd8e5 ", maps = "#fcdec1 ", sound = "#f7cece ";
	std::string cells;
	for (int i = 0; i < 10; i++) {
		char range[96];
		snprintf(range, sizeof range, "0x%08X-0x%08X (offset 0x%06X-0x%06X)", 0x8000000 + (i + 1) * 0x1000,
		         0x8000FFF + (i + 1) * 0x1000, (i + 1) * 0x1000, 0xFFF + (i + 1) * 0x1000);
		cells += std::to_string(152 + 12 * i) + " 64 " + (i < 4 ? gfx : i < 7 ? sound : maps) + range +
		         ": 256 of 4096 bytes | data/" + subfolders[i] + "/part" + std::to_string(i) + ".s\n";
	}
	EXPECT_EQ(reportChecked("svg", p.dir / "map.svg"),
	          "title: baserom.gba: 3.91% still from the base ROM (2560 of 65536 bytes)\n" + cells +
	              "legend: #4e79a7 data/gfx: 1024 bytes, 1.56%, 4 directives\n"
	              "legend: #f28e2b data/maps: 768 bytes, 1.17%, 3 directives\n"
	              "legend: #e15759 data/sound: 768 bytes, 1.17%, 3 directives\n"
	              "legend: #ececec not from the base ROM\n");
	EXPECT_NE(readFile(p.dir / "map.svg").find("Coloured by the subfolder whose sources take most of the cell"),
	          std::string::npos);
}

// The badge, byte for byte and against its schema.
TEST(AdoptionBadge, ShareStillTakenAsAnEndpointBadge)
{
	SKIP_WITHOUT_PYTHON();
	std::string python = findOnPath("python3");
	auto schema = [&python](const std::string& path) {
		return run(python, {std::string(SOURCE_ROOT) + "/tests/support/badge_check.py", path}).out;
	};
	struct Case {
		const char* spans; // the source's directives
		std::string badge;
	};
	const Case cases[] = {
		// 6619 of 65536 bytes: 10.0998...%.
		{".incbin \"baserom.gba\", 0x100, 6619\n",
		 "{\"schemaVersion\": 1, \"label\": \"base ROM\", \"message\": \"10.10%\", \"color\": \"yellow\"}\n"},
		{"@ nothing left\n",
		 "{\"schemaVersion\": 1, \"label\": \"base ROM\", \"message\": \"0.00%\", \"color\": \"brightgreen\"}\n"},
		// One byte rounds to 0.00%, but is not nothing.
		{".incbin \"baserom.gba\", 0x100, 1\n",
		 "{\"schemaVersion\": 1, \"label\": \"base ROM\", \"message\": \"0.00%\", \"color\": \"green\"}\n"},
		{".incbin \"baserom.gba\", 1, 655\n",
		 "{\"schemaVersion\": 1, \"label\": \"base ROM\", \"message\": \"1.00%\", \"color\": \"yellowgreen\"}\n"},
		{".incbin \"baserom.gba\", 1, 0x4000\n",
		 "{\"schemaVersion\": 1, \"label\": \"base ROM\", \"message\": \"25.00%\", \"color\": \"orange\"}\n"},
		{".incbin \"baserom.gba\", 1, 0x8000\n",
		 "{\"schemaVersion\": 1, \"label\": \"base ROM\", \"message\": \"50.00%\", \"color\": \"red\"}\n"},
	};
	for (const Case& c : cases) {
		ScratchProject p;
		setUp(p, {{"ld_script.txt", "\tdata/t.o(.rodata);\n"}, {"data/t.s", c.spans}});
		RunResult r = p.run({"--badge", "badge.json"});
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.err, "");
		EXPECT_EQ(readFile(p.dir / "badge.json"), c.badge);
		EXPECT_EQ(schema(p.dir / "badge.json"), "ok\n") << c.badge;
	}

	// To standard output, the banner and message then on standard error.
	ScratchProject p;
	setUp(p, {{"ld_script.txt", "\tdata/t.o(.rodata);\n"}, {"data/t.s", cases[0].spans}});
	RunResult r = p.run({"--badge", "-"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, cases[0].badge);
	EXPECT_EQ(r.err, QUARRY_SPLASH + "IPS file created at baserom.ips\n\n");
	r = p.run({"--badge"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "missing file after --badge\n"
	                 "  --badge needs the file to write the badge to: --badge FILE, or - for standard output\n");
	r = p.run({"--badge", "data/t.s"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to write \"data/t.s\": it is read by this run\n"
	                 "  writing it would replace what the run reads: name another file\n");
	EXPECT_EQ(readFile(p.dir / "data/t.s"), cases[0].spans);
}

// The schema check itself finds what is wrong.
TEST(AdoptionBadge, SchemaCheckRefusesBrokenBadges)
{
	SKIP_WITHOUT_PYTHON();
	std::string python = findOnPath("python3");
	ScratchDir dir;
	for (const char* badge : {"{\"schemaVersion\": \"1\", \"label\": \"a\", \"message\": \"1.00%\", \"color\": \"red\"}",
	                          "{\"schemaVersion\": 1, \"label\": 2, \"message\": \"1.00%\", \"color\": \"red\"}",
	                          "{\"schemaVersion\": 1, \"label\": \"a\", \"message\": \"1.00%\"}",
	                          "{\"schemaVersion\": 1, \"label\": \"a\", \"message\": \"1.00%\", \"color\": \"red\", "
	                          "\"colour\": \"red\"}",
	                          "[1]"}) {
		writeFile(dir / "badge.json", badge);
		EXPECT_EQ(run(python, {std::string(SOURCE_ROOT) + "/tests/support/badge_check.py", dir / "badge.json"}).status, 1)
		    << badge;
	}
}

// The tool, built already, where the README's rule looks for it.
void installBuiltTool(const Example& e)
{
	std::filesystem::create_directories(e.dir / "tools/romtools/romquarry");
	std::filesystem::copy_file(ROMQUARRY, e.dir / "tools/romtools/romquarry/romquarry");
	chmod((e.dir / "tools/romtools/romquarry/romquarry").c_str(), 0755);
}

RunResult make(const Example& e, const std::vector<std::string>& extra = {})
{
	std::vector<std::string> args{"--no-print-directory"};
	args.insert(args.end(), extra.begin(), extra.end());
	return run(makeProgram(), args, e.dir.path);
}

// 5. A bare .SECONDARY: makes make take a deleted include for up to date;
// naming the files it keeps, as the README says, brings the failure back.
TEST(AdoptionMake, BareSecondaryHidesADeletedInclude)
{
	if (makeProgram().empty())
		GTEST_SKIP() << "make is not installed";
	for (const char* line : {".SECONDARY:\n", ".SECONDARY: graphics/title_screen.4bpp\n"}) {
		Example e;
		installBuiltTool(e);
		writeFile(e.dir / "Makefile", readFile(e.dir / "Makefile") + line);
		RunResult r = make(e);
		ASSERT_EQ(r.status, 0) << r.err;
		std::filesystem::remove(e.dir / "data/maps/headers.inc");
		r = make(e);
		if (std::string(line) == ".SECONDARY:\n") {
			EXPECT_EQ(r.status, 0);
			EXPECT_EQ(r.out, "make: Nothing to be done for 'all'.\n");
			EXPECT_EQ(r.err, "");
		} else {
			EXPECT_EQ(r.status, 2);
			EXPECT_EQ(r.err.substr(0, r.err.find("make: ***")),
			          "unable to open file \"data/maps/headers.inc\" for reading\n"
			          "  No such file or directory\n"
			          "  included from data/maps.s:3\n"
			          "  named in ld_script.txt:29\n"
			          "  looked in: the project root, sound\n"
			          "  hint: add -I with the directory that holds data/maps/headers.inc\n");
		}
	}
}

// 6. A project's `make -j tools baserom.ips`, with the README's tools
// target: tools/romtools is built once, by the rule, and the other tools
// folders by the tools target.
TEST(AdoptionMake, ToolsTargetLeavesRomtoolsToTheRule)
{
	if (makeProgram().empty())
		GTEST_SKIP() << "make is not installed";
	Example e;
	// The tools' builds, logged: romtools' slowly, so that a second make of
	// it would start while the first still runs.
	writeFile(e.dir / "tools/romtools/Makefile",
	          "all: romquarry/romquarry\n"
	          "romquarry/romquarry:\n"
	          "\techo start >> ../../tools.log\n"
	          "\tsleep 1\n"
	          "\tmkdir -p romquarry && cp '" +
	              std::string(ROMQUARRY) +
	              "' romquarry/romquarry\n"
	              "\techo end >> ../../tools.log\n");
	writeFile(e.dir / "tools/gbagfx/Makefile", "all:\n\techo gbagfx >> ../../tools.log\n");
	std::string tools = readmeMakefileBlock("$(filter-out $(ROMTOOLS)");
	writeFile(e.dir / "Makefile", readFile(e.dir / "Makefile") + tools);
	RunResult r = make(e, {"-j16", "tools", "baserom.ips"});
	ASSERT_EQ(r.status, 0) << r.err;
	// romtools built once, from start to end; gbagfx at any time.
	std::string log = readFile(e.dir / "tools.log");
	size_t gbagfx = log.find("gbagfx\n");
	ASSERT_NE(gbagfx, std::string::npos) << log;
	EXPECT_EQ(log.substr(0, gbagfx) + log.substr(gbagfx + 7), "start\nend\n") << log;
	EXPECT_TRUE(readFile(e.dir / "baserom.ips") == e.patch());
}

} // namespace
