// The README's make rule for a project, run by make in a copy of the
// example project: the tool built first from tools/, the patch remade when
// the tool or a file it read changes and at no other time, and the variant
// for a project with no base-ROM spans left.
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "example_project.h"
#include "support.h"
#include "texts.h"

namespace {

const std::string NOTHING_TO_DO = "make: Nothing to be done for 'all'.\n";
const std::string TOOLS = "tools/romtools";
const std::string TOOL = TOOLS + "/romquarry/romquarry";

// GNU make, where the PATH has it; "" otherwise.
const std::string& makeProgram()
{
	static const std::string make = findOnPath("make");
	return make;
}

bool haveMake()
{
	return !makeProgram().empty();
}

RunResult make(const Example& e, const std::vector<std::string>& extra = {})
{
	// Flags on make's command line reach the make that builds the tool.
	std::vector<std::string> args{"--no-print-directory", "-j4", std::string("CXX=") + ROMTOOLS_CXX, "CXXFLAGS=-O0"};
	args.insert(args.end(), extra.begin(), extra.end());
	return run(makeProgram(), args, e.dir.path);
}

// The tool where the rule looks for it, built already, without its sources.
void installBuiltTool(const Example& e)
{
	std::filesystem::create_directories(e.dir / (TOOLS + "/romquarry"));
	std::filesystem::copy_file(ROMQUARRY, e.dir / TOOL);
	chmod((e.dir / TOOL).c_str(), 0755);
}

// The tool's sources where a project keeps them, not built yet.
void copyToolSources(const Example& e)
{
	std::filesystem::create_directories(e.dir / TOOLS);
	for (const char* part : {"Makefile", "ips", "common", "romquarry", "romsplice"})
		std::filesystem::copy(std::string(SOURCE_ROOT) + "/" + part, e.dir / (TOOLS + "/" + part),
		                      std::filesystem::copy_options::recursive);
}

// Sets the times of `path`, or of everything below it, `ago` seconds back.
void setTimes(const std::string& path, int ago)
{
	struct timespec times[2];
	clock_gettime(CLOCK_REALTIME, &times[0]);
	times[0].tv_sec -= ago;
	times[1] = times[0];
	ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
	if (std::filesystem::is_directory(path)) {
		for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
			ASSERT_EQ(utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0);
	}
}

// The fenced make blocks of the README, in order.
std::vector<std::string> readmeMakeBlocks()
{
	std::string text = readFile(std::string(SOURCE_ROOT) + "/README.md");
	std::vector<std::string> blocks;
	const std::string open = "```make\n", close = "```\n";
	for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
		at += open.size();
		size_t end = text.find(close, at);
		if (end == std::string::npos)
			break;
		blocks.push_back(text.substr(at, end - at));
		at = end;
	}
	return blocks;
}

// `source` without its lines that take bytes from the base ROM.
std::string withoutBaseRomSpans(const std::string& source)
{
	std::string kept;
	for (size_t at = 0; at < source.size();) {
		size_t end = source.find('\n', at);
		end = end == std::string::npos ? source.size() : end + 1;
		std::string line = source.substr(at, end - at);
		if (line.find(".incbin \"baserom.gba\"") == std::string::npos)
			kept += line;
		at = end;
	}
	return kept;
}

TEST(MakeRule, TheReadmeShowsTheExampleRule)
{
	std::vector<std::string> blocks = readmeMakeBlocks();
	ASSERT_EQ(blocks.size(), 2u);
	EXPECT_NE(readFile(std::string(EXAMPLE_PROJECT) + "/Makefile").find(blocks[0]), std::string::npos)
		<< blocks[0];
}

TEST(MakeRule, RebuildsExactlyWhenADependencyChanges)
{
	if (!haveMake())
		GTEST_SKIP() << "make is not installed";
	Example e;
	installBuiltTool(e);
	RunResult r = make(e);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find(CREATED), std::string::npos);
	EXPECT_TRUE(readFile(e.dir / "baserom.ips") == e.patch());
	EXPECT_EQ(readFile(e.dir / "baserom.ips.d"), exampleDependencies());

	// Up to date: make -q says so, and a second make runs nothing.
	EXPECT_EQ(make(e, {"-q"}).status, 0);
	r = make(e);
	EXPECT_EQ(r.out.find("romquarry"), std::string::npos) << r.out;

	// The build an hour ago, the sources before it; now a file that nothing
	// depends on changes, and nothing is to be done.
	setTimes(e.dir.path, 7200);
	setTimes(e.dir / "baserom.ips", 3600);
	writeFile(e.dir / "src/main.c", "int main(void) { return 0; }\n");
	EXPECT_EQ(make(e, {"-q"}).status, 0);

	// An include found only through -I sound is a dependency.
	setTimes(e.dir / "sound/MPlayDef.s", 0);
	EXPECT_EQ(make(e, {"-q"}).status, 1);
	r = make(e);
	EXPECT_NE(r.out.find(CREATED), std::string::npos) << r.out;
	EXPECT_EQ(make(e, {"-q"}).status, 0);

	// A deleted include does not stop make; the rebuild then reports it.
	std::filesystem::remove(e.dir / "data/maps/headers.inc");
	r = make(e);
	EXPECT_EQ(r.status, 2);
	EXPECT_NE(r.err.find("unable to open file \"data/maps/headers.inc\" for reading"), std::string::npos) << r.err;
	EXPECT_EQ(r.err.find("No rule to make target"), std::string::npos) << r.err;
}

TEST(MakeRule, BuildsTheToolFirstAndRemakesThePatchWhenTheToolIsRebuilt)
{
	if (!haveMake())
		GTEST_SKIP() << "make is not installed";
	Example e;
	copyToolSources(e);
	RunResult r = make(e);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(fileExists(e.dir / TOOL));
	EXPECT_NE(r.out.find(CREATED), std::string::npos) << r.out;
	EXPECT_TRUE(readFile(e.dir / "baserom.ips") == e.patch());
	r = make(e);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, NOTHING_TO_DO);

	// A source of the tool changes: the tool is rebuilt, then the patch.
	setTimes(e.dir.path, 7200);
	setTimes(e.dir / (TOOLS + "/romquarry/romquarry.cpp"), 0);
	r = make(e);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find(CREATED), std::string::npos) << r.out;
	EXPECT_GT(std::filesystem::last_write_time(e.dir / TOOL),
	          std::filesystem::last_write_time(e.dir / (TOOLS + "/romquarry/romquarry.cpp")));
	EXPECT_TRUE(readFile(e.dir / "baserom.ips") == e.patch());
	r = make(e);
	EXPECT_EQ(r.out, NOTHING_TO_DO);
	// A source of romsplice alone leaves both as they are.
	setTimes(e.dir / (TOOLS + "/romsplice/apply.cpp"), 0);
	r = make(e);
	EXPECT_EQ(r.out, NOTHING_TO_DO);
}

TEST(MakeRule, ProjectWithoutSpansIsNotRemadeOnEveryMake)
{
	if (!haveMake())
		GTEST_SKIP() << "make is not installed";
	Example e;
	installBuiltTool(e);
	for (const auto& entry : std::filesystem::recursive_directory_iterator(e.dir.path)) {
		if (entry.path().extension() == ".s" || entry.path().extension() == ".inc")
			writeFile(entry.path(), withoutBaseRomSpans(readFile(entry.path())));
	}
	// The README's lines for such a project, with the dependency file as
	// what the default target asks for.
	std::string makefile = readFile(e.dir / "Makefile");
	size_t all = makefile.find("all: baserom.ips\n");
	ASSERT_NE(all, std::string::npos);
	makefile.replace(all, 17, "all: baserom.ips.d\n");
	writeFile(e.dir / "Makefile", makefile + readmeMakeBlocks().at(1));

	RunResult r = make(e);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("No baserom.gba hunks found!"), std::string::npos) << r.out;
	EXPECT_FALSE(fileExists(e.dir / "baserom.ips"));
	EXPECT_TRUE(fileExists(e.dir / "baserom.ips.d"));
	r = make(e);
	EXPECT_EQ(r.out, NOTHING_TO_DO);
	EXPECT_EQ(make(e, {"-q"}).status, 0);

	// A file it read changes: romquarry runs once more, then not again.
	setTimes(e.dir.path, 7200);
	setTimes(e.dir / "baserom.ips.d", 3600);
	setTimes(e.dir / "data/text.s", 0);
	r = make(e);
	EXPECT_NE(r.out.find("No baserom.gba hunks found!"), std::string::npos) << r.out;
	r = make(e);
	EXPECT_EQ(r.out, NOTHING_TO_DO);

	// A span comes back: the patch is made, and then kept up to date.
	writeFile(e.dir / "data/text.s", readFile(e.dir / "data/text.s") + ".incbin \"baserom.gba\", 0x500000, 0x1234\n");
	r = make(e);
	EXPECT_NE(r.out.find(CREATED), std::string::npos) << r.out;
	EXPECT_TRUE(readFile(e.dir / "baserom.ips") == makePatch({{0x500000, 0x1234}}, e.rom));
	r = make(e);
	EXPECT_EQ(r.out, NOTHING_TO_DO);
}

// Every character make treats as its own, in the name of an included file:
// written so that make reads the name back, or refused with what it holds.
// (A newline cannot be in an include line; the unit test covers it.)
struct MakeName {
	std::string name;
	const char* refused; // what the message names, or null
};

class MakeReadsNamesBack : public ::testing::TestWithParam<MakeName> {};

TEST_P(MakeReadsNamesBack, AsTheSameFile)
{
	if (!haveMake())
		GTEST_SKIP() << "make is not installed";
	const MakeName& c = GetParam();
	ScratchDir dir;
	std::string include = "inc/" + c.name;
	writeFile(dir / "baserom.gba", romBytes(0x100));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	writeFile(dir / "data/t.s", ".include \"" + include + "\"\n.incbin \"baserom.gba\", 0x10, 4\n");
	writeFile(dir / include, "@ nothing\n");
	writeFile(dir / "Makefile", "baserom.ips: ld_script.txt baserom.gba\n"
	                            "\t$(ROMQUARRY) --MD baserom.ips.d\n\n"
	                            "-include baserom.ips.d\n");
	auto make = [&](const std::vector<std::string>& extra) {
		std::vector<std::string> args{"--no-print-directory", std::string("ROMQUARRY=") + ROMQUARRY};
		args.insert(args.end(), extra.begin(), extra.end());
		return run(makeProgram(), args, dir.path);
	};
	RunResult r = make({});
	if (c.refused) {
		EXPECT_EQ(r.status, 2);
		EXPECT_NE(r.err.find(std::string("a file name with ") + c.refused + " cannot go into \"baserom.ips.d\"\n"),
		          std::string::npos)
			<< r.err;
		EXPECT_FALSE(fileExists(dir / "baserom.ips.d"));
		EXPECT_FALSE(fileExists(dir / "baserom.ips"));
		return;
	}
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_TRUE(fileExists(dir / "baserom.ips"));
	// A second make does nothing.
	r = make({});
	EXPECT_EQ(r.out.find("romquarry"), std::string::npos) << readFile(dir / "baserom.ips.d");
	EXPECT_EQ(make({"-q"}).status, 0);
	// The file changed: make rebuilds.
	setTimes(dir.path, 7200);
	setTimes(dir / "baserom.ips", 3600);
	setTimes(dir / include, 0);
	EXPECT_EQ(make({"-q"}).status, 1) << readFile(dir / "baserom.ips.d");
	r = make({});
	EXPECT_NE(r.out.find("romquarry"), std::string::npos) << r.err;
	// The file deleted: make still reads its makefiles, and romquarry says
	// what is missing.
	std::filesystem::remove(dir / include);
	r = make({});
	EXPECT_EQ(r.status, 2);
	// Messages show a carriage return as \x0d, which keeps it off the terminal.
	std::string shown;
	for (char c : include)
		shown += c == '\r' ? std::string("\\x0d") : std::string(1, c);
	EXPECT_NE(r.err.find("unable to open file \"" + shown + "\" for reading"), std::string::npos) << r.err;
	EXPECT_EQ(r.err.find("No rule"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
	Characters, MakeReadsNamesBack,
	::testing::Values(MakeName{"colon:x", nullptr}, MakeName{"bar|x", nullptr}, MakeName{"equals=x", nullptr},
	                  MakeName{"percent%x", nullptr}, MakeName{"backslash\\#hash", nullptr}, MakeName{"hash#x", nullptr},
	                  MakeName{"blank x", nullptr}, MakeName{"dollar$x", nullptr}, MakeName{"star*x", nullptr},
	                  MakeName{"question?x", nullptr}, MakeName{"bracket[x]", nullptr},
	                  MakeName{"backslash\\:colon", nullptr}, MakeName{"backslash\\%percent", nullptr},
	                  MakeName{"backslash\\|bar", nullptr}, MakeName{"backslash\\=equals", nullptr},
	                  MakeName{"backslash\\ blank", nullptr}, MakeName{"back\\slash", nullptr},
	                  MakeName{"return\rx", nullptr}, MakeName{"tilde~x", nullptr},
	                  MakeName{"semicolon;x", "a semicolon"}, MakeName{"tab\tx", "a tab"},
	                  MakeName{"ends\\", "a backslash at its end"}),
	[](const ::testing::TestParamInfo<MakeName>& info) {
		std::string name;
		for (char c : info.param.name)
			name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
		return name + "_" + std::to_string(info.index);
	});

TEST(DependencyFile, TildeAtTheStartIsRefused)
{
	// make would read "~/x" as a file in the home directory.
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x100));
	writeFile(dir / "ld_script.txt", "\t~/t.o(.rodata);\n");
	writeFile(dir / "~/t.s", ".incbin \"baserom.gba\", 0x10, 4\n");
	RunResult r = run(ROMQUARRY, {"--MD", "deps.d"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "a file name with a tilde at its start cannot go into \"deps.d\"\n"
	                 "  the file \"~/t.s\": rename it, since make cannot read such a name\n");
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"baserom.gba", "ld_script.txt", "~"}));
}

TEST(DependencyFile, NamesAreCheckedBeforeThePatchIsWritten)
{
	// The patch on standard output would show any byte written before the
	// refusal.
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x100));
	writeFile(dir / "ld_script.txt", "	data/t;x.o(.rodata);\n");
	writeFile(dir / "data/t;x.s", ".incbin \"baserom.gba\", 0x10, 4\n");
	RunResult r = run(ROMQUARRY, {"-o", "/dev/stdout", "--MD", "deps.d"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_NE(r.err.find("\na file name with a semicolon cannot go into \"deps.d\"\n"), std::string::npos) << r.err;
}

} // namespace
