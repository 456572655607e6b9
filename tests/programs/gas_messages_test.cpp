// The failures of romquarry --gas that the plain reading meets too, run as a
// user meets them: "FILE:LINE: what" where a statement is to blame, and
// behind it the same context lines as the plain reading gives (the
// system's reason, the includes that led there, the linker script's line,
// the directories searched and where the file lies, the span and the base
// ROM's size). The whole standard error is checked, and nothing is written.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"

namespace {

// Songs placed by the linker script at its line 2; MPlayDef.s lies in sound/.
const Files SONGS = {
	{"baserom.gba", std::string(0x1000, 'r')},
	{"ld_script.txt", "SECTIONS {\n  data/songs.o(.rodata);\n}\n"},
	{"data/songs.s", ".include \"sound/song.inc\"\n"},
	{"sound/song.inc", "\n\n.include \"MPlayDef.s\"\n"},
	{"sound/MPlayDef.s", ""},
	{"inc/macros.inc", ""},
};

struct MessageCase {
	const char* name;
	Files files;
	std::vector<std::string> args;
	std::string err;
	// What the plain reading says in the same project: the same context
	// lines behind its own first line ("" where it meets no such case).
	std::string plain;
};

const std::string SEARCHED_SONGS = "  looked in: the project root, inc\n"
                                   "  hint: sound/MPlayDef.s is in the project: add -I sound\n";

Files with(Files files, const std::string& path, const std::string& text)
{
	for (auto& file : files) {
		if (file.first == path) {
			file.second = text;
			return files;
		}
	}
	files.emplace_back(path, text);
	return files;
}

TEST(GasMessages, FailuresCarryThePlainReadingsContext)
{
	const std::vector<MessageCase> cases = {
		{"include missing two levels down from the linker script", SONGS, {"-I", "inc"},
		 "sound/song.inc:3: unable to open file \"MPlayDef.s\" for reading\n  No such file or directory\n"
		 "  included from data/songs.s:1\n  named in ld_script.txt:2\n" + SEARCHED_SONGS,
		 "unable to open file \"MPlayDef.s\" for reading\n  No such file or directory\n"
		 "  included from sound/song.inc:3\n  included from data/songs.s:1\n  named in ld_script.txt:2\n" +
		     SEARCHED_SONGS},
		{"include missing from a source given as an argument", SONGS, {"-I", "inc", "data/songs.s"},
		 "sound/song.inc:3: unable to open file \"MPlayDef.s\" for reading\n  No such file or directory\n"
		 "  included from data/songs.s:1\n" + SEARCHED_SONGS, ""},
		{"include missing inside a macro", with(SONGS, "data/songs.s", ".macro m\n.include \"MPlayDef.s\"\n.endm\n m\n"),
		 {"-I", "inc"},
		 "data/songs.s:2: unable to open file \"MPlayDef.s\" for reading\n  data/songs.s:4: macro called from here\n"
		 "  No such file or directory\n  named in ld_script.txt:2\n" + SEARCHED_SONGS, ""},
		{"include that lies nowhere", with(SONGS, "sound/song.inc", ".include \"nope.inc\"\n"), {"-I", "inc", "sound/song.inc"},
		 "sound/song.inc:1: unable to open file \"nope.inc\" for reading\n  No such file or directory\n"
		 "  looked in: the project root, inc\n  hint: add -I with the directory that holds nope.inc\n", ""},
		{"include of a directory", with(SONGS, "data/songs.s", ".include \"inc\"\n"), {},
		 "data/songs.s:1: unable to open file \"inc\" for reading\n  Is a directory\n  named in ld_script.txt:2\n",
		 ""},
		{"source named by the linker script missing",
		 with(with(SONGS, "ld_script.txt", "SECTIONS {\n  data/songs.o(.rodata);\n  data/wether.o(.rodata);\n}\n"),
		      "data/songs.s", ""),
		 {},
		 "unable to open file \"data/wether.s\" for reading\n  No such file or directory\n"
		 "  named in ld_script.txt:3\n",
		 "unable to open file \"data/wether.s\" for reading\n  No such file or directory\n"
		 "  named in ld_script.txt:3\n"},
		{"span past the end of the base ROM, in an include",
		 with(SONGS, "sound/song.inc", "\n.incbin \"baserom.gba\", 0xF00, 0x200\n"), {},
		 "sound/song.inc:2: skip (3840) or count (512) invalid for file size (4096)\n"
		 "  the span of 0x200 bytes at 0xF00 ends at 0x1100\n"
		 "  baserom.gba has 0x1000 bytes: is it the ROM that the project is built from?\n",
		 "read\n  sound/song.inc:2: the span of 0x200 bytes at 0xF00 ends at 0x1100\n"
		 "  baserom.gba has 0x1000 bytes: is it the ROM that the project is built from?\n"},
		{"span past the end of another base ROM, in a repeat",
		 with(with(SONGS, "other.gba", std::string(0x1000, 'o')), "data/songs.s",
		      ".rept 2\n.incbin \"other.gba\", 0xFFF, 2\n.endr\n"),
		 {"--rom", "other.gba"},
		 "data/songs.s:2: skip (4095) or count (2) invalid for file size (4096)\n"
		 "  data/songs.s:1: repeated from here\n"
		 "  the span of 0x2 bytes at 0xFFF ends at 0x1001\n"
		 "  other.gba has 0x1000 bytes: is it the ROM that the project is built from?\n",
		 "read\n  data/songs.s:2: the span of 0x2 bytes at 0xFFF ends at 0x1001\n"
		 "  other.gba has 0x1000 bytes: is it the ROM that the project is built from?\n"},
		{"no base ROM", Files(SONGS.begin() + 1, SONGS.end()), {},
		 "unable to open \"baserom.gba\" for reading\n  No such file or directory\n"
		 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n",
		 "unable to open \"baserom.gba\" for reading\n  No such file or directory\n"
		 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n"},
	};
	for (const MessageCase& c : cases) {
		SCOPED_TRACE(c.name);
		ScratchProject p;
		p.writeFiles(c.files);
		p.noteFiles();
		std::vector<std::string> args = c.args;
		args.insert(args.begin(), "--gas");
		p.expectFailure(p.run(args), c.err);
		if (c.plain.empty())
			continue;
		RunResult r = p.run(c.args);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, c.plain);
	}
}

} // namespace
