// romquarry in a project laid out like a real disassembly (the bundled
// example: songs under sound/songs/ that include sound/MPlayDef.s, data that
// includes other data), include directories, and the dependency file.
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

TEST(ExampleProject, SongsNeedTheSoundIncludeDirectory)
{
	Example e;
	// Without -I the song's .include names MPlayDef.s alone, while the file is under sound/.
	RunResult r = run(ROMQUARRY, {}, e.dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, QUARRY_SPLASH);
	// The message follows the chain back from the missing file: the line that includes it, the
	// linker script line that names the source, the places searched, then the option that would
	// find it.
	EXPECT_EQ(r.err, "unable to open file \"MPlayDef.s\" for reading\n"
	                 "  No such file or directory\n"
	                 "  included from sound/songs/mus_title.s:1\n"
	                 "  named in ld_script.txt:31\n"
	                 "  looked in: the project root\n"
	                 "  hint: sound/MPlayDef.s is in the project: add -I sound\n");
	EXPECT_FALSE(fileExists(e.dir / "baserom.ips"));

	// The operand apart, the operand joined to the option, and two directories of which the
	// second, written with a trailing slash, has the file. All three must give the same patch.
	for (const auto& args : {std::vector<std::string>{"-I", "sound"}, std::vector<std::string>{"-Isound"},
	                         std::vector<std::string>{"-I", "include", "-I", "sound/"}}) {
		r = run(ROMQUARRY, args, e.dir.path);
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
		EXPECT_EQ(r.err, "");
		EXPECT_TRUE(readFile(e.dir / "baserom.ips") == e.patch());
	}
}

TEST(ExampleProject, DependencyFileListsEveryFileOpened)
{
	Example e;
	RunResult r = run(ROMQUARRY, {"-I", "sound", "--MD", "baserom.ips.d"}, e.dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, QUARRY_SPLASH + CREATED);
	EXPECT_EQ(readFile(e.dir / "baserom.ips.d"), exampleDependencies());
}

// --- include directories ---

TEST(IncludeDirectories, MessagesNameThePathAsOpened)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x100));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	writeFile(dir / "data/t.s", ".include \"x.inc\"\n");
	writeFile(dir / "inc/x.inc", "\n.incbin \"baserom.gba\", 0x10\n");
	RunResult r = run(ROMQUARRY, {"-I", "inc"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "inc/x.inc:2: malformed incbin\n"
	                 "  no size after the offset 0x10: expected .incbin \"baserom.gba\", OFFSET, SIZE\n");
}

TEST(IncludeDirectories, AbsolutePathIsOnlyTriedAsWritten)
{
	ScratchDir dir;
	std::string absolute = dir / "gone/x.inc"; // missing; inc/<absolute> would be found if tried
	writeFile(dir / "baserom.gba", romBytes(0x100));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	writeFile(dir / "data/t.s", ".include \"" + absolute + "\"\n");
	// A decoy at the place that joining inc and the absolute path would give. If it were read, the
	// run would find a good directive and succeed.
	writeFile(dir / ("inc/" + absolute), ".incbin \"baserom.gba\", 0x10, 1\n");
	RunResult r = run(ROMQUARRY, {"-I", "inc"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"" + absolute + "\" for reading\n  No such file or directory\n"
	                 "  included from data/t.s:1\n  named in ld_script.txt:1\n"
	                 "  an absolute path is looked for only as written\n");
}

TEST(IncludeDirectories, LinkerScriptSourcesAreNotLookedForThere)
{
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x100));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	// The source exists only under inc/, so the run could succeed only by applying -I to names
	// from the linker script. The message below accordingly lists no directories searched.
	writeFile(dir / "inc/data/t.s", ".incbin \"baserom.gba\", 0x10, 1\n");
	RunResult r = run(ROMQUARRY, {"-I", "inc"}, dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"data/t.s\" for reading\n  No such file or directory\n"
	                 "  named in ld_script.txt:1\n");
}

TEST(IncludeDirectories, MissingOperands)
{
	ScratchDir empty;
	const std::string noDir =
		"missing directory after -I\n  -I needs the directory to look for .include files in: -I DIR or -IDIR\n";
	// The directory is empty, so these exact messages also show that operands are checked before
	// the base ROM is opened. In the second case the first -I is complete and only the last lacks
	// its directory.
	for (const auto& c : {std::pair<std::vector<std::string>, std::string>{{"-I"}, noDir},
	                      {{"-I", "sound", "-I"}, noDir},
	                      {{"--MD"}, "missing file after --MD\n  --MD needs the file to write the make rule to: --MD FILE\n"}}) {
		RunResult r = run(ROMQUARRY, c.first, empty.path);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.out, QUARRY_SPLASH);
		EXPECT_EQ(r.err, c.second);
	}
	// "-h" counts only first; other words are ignored.
	RunResult r = run(ROMQUARRY, {"-I", "x", "-h", "word"}, empty.path);
	// The run got as far as opening the base ROM, so -h did not print the help here.
	EXPECT_EQ(r.err, "unable to open \"baserom.gba\" for reading\n  No such file or directory\n"
	                 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n");
}

// --- the dependency file ---

struct Small {
	// The names hold a space, a $ and a #, which make reads specially. The .inc file is included
	// twice and found only through -I, so one project covers escaping, duplicates and include
	// directories.
	Small()
	{
		writeFile(dir / "baserom.gba", romBytes(0x1000));
		writeFile(dir / "ld_script.txt", "\tdata/my song$#.o(.rodata);\n");
		writeFile(dir / "data/my song$#.s", ".include \"a b.inc\"\n.include \"a b.inc\"\n");
		writeFile(dir / "inc dir/a b.inc", ".incbin \"baserom.gba\", 0x10, 4\n");
	}
	// Options in extra come after the standard ones, so a second --MD given there takes the place
	// of out/deps.d. The constructor does not make out/; a test must create it before calling
	// this.
	RunResult run(const std::vector<std::string>& extra = {})
	{
		std::vector<std::string> args{"-I", "inc dir", "--MD", "out/deps.d"};
		args.insert(args.end(), extra.begin(), extra.end());
		// The :: is needed because this member hides the free function of the same name.
		return ::run(ROMQUARRY, args, dir.path);
	}
	ScratchDir dir;
};

TEST(DependencyFile, PathsAreEscapedForMake)
{
	Small s;
	std::filesystem::create_directory(s.dir / "out");
	RunResult r = s.run();
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(s.dir / "out/deps.d"),
	          "baserom.ips: ld_script.txt baserom.gba \\\n data/my\\ song$$\\#.s \\\n inc\\ dir/a\\ b.inc\n"
	          "\ndata/my\\ song$$\\#.s:\n"
	          "\ninc\\ dir/a\\ b.inc:\n");
}

TEST(DependencyFile, WrittenWhenNoHunksAreFound)
{
	Small s;
	std::filesystem::create_directory(s.dir / "out");
	// With only a comment in the included file, no directive is left in the project.
	writeFile(s.dir / "inc dir/a b.inc", "@ nothing from the base ROM\n");
	writeFile(s.dir / "baserom.ips", "old patch");
	RunResult r = s.run();
	EXPECT_EQ(r.status, 0);
	// Finding nothing to patch is a success that leaves an existing patch alone, while the
	// dependency file is still written.
	EXPECT_EQ(readFile(s.dir / "baserom.ips"), "old patch");
	EXPECT_EQ(readFile(s.dir / "out/deps.d").substr(0, 40), "baserom.ips: ld_script.txt baserom.gba \\");
}

TEST(DependencyFile, FailedRunLeavesBothOutputsAsTheyWere)
{
	Small s;
	std::filesystem::create_directory(s.dir / "out");
	writeFile(s.dir / "out/deps.d", "old deps");
	writeFile(s.dir / "baserom.ips", "old patch");
	// A failed scan, a failed patch, an output that cannot be opened.
	writeFile(s.dir / "baserom.gba", romBytes(4));
	RunResult r = s.run();
	EXPECT_EQ(r.status, 1);
	// The directive asks for 4 bytes at 0x10, so it ends at 0x14, past a ROM of 4 bytes. It counts
	// as two because the file holding it is included twice.
	EXPECT_EQ(r.err, "read\n  inc dir/a b.inc:1: the span of 0x4 bytes at 0x10 ends at 0x14\n"
	                 "  baserom.gba has 0x4 bytes: is it the ROM that the project is built from?\n"
	                 "  2 directives in all reach past its end\n");
	// The ROM is whole again, so the next failure can come only from the output.
	writeFile(s.dir / "baserom.gba", romBytes(0x1000));
	// The later --MD wins, and it names a directory, which cannot be opened as a file.
	r = s.run({"--MD", "out"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"out\" for writing\n");
	EXPECT_EQ(readFile(s.dir / "out/deps.d"), "old deps");
	EXPECT_EQ(readFile(s.dir / "baserom.ips"), "old patch");
	// Both listings are compared whole, so a temporary file left by either failed run would show,
	// beside the dependency file or beside the patch.
	EXPECT_EQ(listDir(s.dir / "out"), std::vector<std::string>{"deps.d"});
	EXPECT_EQ(listDir(s.dir.path),
	          (std::vector<std::string>{"baserom.gba", "baserom.ips", "data", "inc dir", "ld_script.txt", "out"}));
}

TEST(DependencyFile, ReplacedAsThePatchIs)
{
	// Permissions kept; a link replaced, not written through.
	Small s;
	std::filesystem::create_directory(s.dir / "out");
	writeFile(s.dir / "out/deps.d", "old deps");
	// 0640 is not what a new file gets under the common umask of 022, so finding it afterwards
	// shows that the old file's permissions were carried over.
	chmod((s.dir / "out/deps.d").c_str(), 0640);
	ASSERT_EQ(s.run().status, 0);
	EXPECT_EQ(fileMode(s.dir / "out/deps.d"), 0640);
	// symlink fails if the name exists, so the file from the first half has to go first.
	std::filesystem::remove(s.dir / "out/deps.d");
	writeFile(s.dir / "elsewhere", "keep");
	// A relative target is resolved from the link's own directory, out/, so ../elsewhere is the
	// file written just above.
	ASSERT_EQ(symlink("../elsewhere", (s.dir / "out/deps.d").c_str()), 0);
	ASSERT_EQ(s.run().status, 0);
	EXPECT_EQ(readFile(s.dir / "elsewhere"), "keep");
	// is_symlink looks at the name itself and does not follow it, so this shows that the link is
	// gone.
	EXPECT_FALSE(std::filesystem::is_symlink(s.dir / "out/deps.d"));
}

} // namespace
