// The report and the map of a --gas run, as a user asks for them: each
// SOURCE with what it includes, and a directive that a macro or .rept
// expands several times counted once, by the line that holds it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "texts.h"

namespace {

// The macro's .incbin (data/blob.inc:2) runs four times under two sources,
// the .rept's (data/m.s:6) three times: two directives in all. The bytes:
// 0x100-0x120, 0x200-0x220 and 0x1000-0x1040, each once: 128 of 65536.
// data/m.s takes 0x10 + 0x20 + 0x40 of them, sound/s.s 0x20. Each run of a
// directive is a record of its own: 7.
TEST(GasReport, MacroAndRepeatDirectivesCountOnceByTheirLine)
{
	SKIP_WITHOUT_PYTHON();
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x10000));
	writeFile(dir / "data/blob.inc", ".macro blob off, size\n\t.incbin \"baserom.gba\", \\off, \\size\n.endm\n");
	writeFile(dir / "data/m.s", ".include \"data/blob.inc\"\n"
	                            "\tblob 0x100, 0x10\n\tblob 0x200, 0x20\n\tblob 0x100, 0x10\n"
	                            ".rept 3\n\t.incbin \"baserom.gba\", 0x1000, 0x40\n.endr\n");
	writeFile(dir / "sound/s.s", ".include \"data/blob.inc\"\n\tblob 0x100, 0x20\n");
	RunResult r = run(ROMQUARRY,
	                  {"--gas", "data/m.s", "sound/s.s", "--report", "-", "--report-json", "r.json", "--map", "m.svg"},
	                  dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, "Base ROM       baserom.gba, 65536 bytes\n"
	                 "Still taken    128 bytes, 0.20% of the ROM\n"
	                 "Directives     2\n"
	                 "Patch records  3\n"
	                 "\n"
	                 "Bytes  Share  Directives  Folder\n"
	                 "  112  0.17%           2  data\n"
	                 "   32  0.05%           1  sound\n"
	                 "\n"
	                 "Bytes  Share  Directives  Source\n"
	                 "  112  0.17%           2  data/m.s\n"
	                 "   32  0.05%           1  sound/s.s\n"
	                 "\n"
	                 "  Offset  Bytes  Largest spans\n"
	                 "0x001000     64  data/m.s:6\n"
	                 "0x000100     32  data/blob.inc:2\n");
	EXPECT_EQ(r.err, QUARRY_SPLASH + "IPS file created at baserom.ips\n\n");
	bool ok;
	// The bytes of the union, once: 0x100-0x11F, 0x200-0x21F, 0x1000-0x103F.
	EXPECT_EQ(readPatchRecords(readFile(dir / "baserom.ips"), ok).size(), 3u);
	EXPECT_EQ(reportChecked("json", dir / "r.json"), "ok\n");
	std::string json = readFile(dir / "r.json");
	EXPECT_NE(json.find("\"taken\": {\"bytes\": 128, \"percent\": 0.20, \"directives\": 2, \"records\": 3}"),
	          std::string::npos)
	    << json;
	EXPECT_NE(json.find("{\"file\": \"data/blob.inc\", \"line\": 2, \"offset\": 256, \"size\": 32}"),
	          std::string::npos)
	    << json;
	EXPECT_EQ(reportChecked("svg", dir / "m.svg"),
	          "title: baserom.gba: 0.20% still from the base ROM (128 of 65536 bytes)\n"
	          "140 64 #d1dce8 0x08000000-0x08000FFF (offset 0x000000-0x000FFF): 64 of 4096 bytes"
	          " | data/m.s | sound/s.s\n"
	          "152 64 #d1dce8 0x08001000-0x08001FFF (offset 0x001000-0x001FFF): 64 of 4096 bytes | data/m.s\n"
	          "legend: #4e79a7 data: 112 bytes, 0.17%, 2 directives\n"
	          "legend: #f28e2b sound: 32 bytes, 0.05%, 1 directive\n"
	          "legend: #ececec not from the base ROM\n");
}

// Nothing taken: the report says 0, the map is drawn empty, no patch.
TEST(GasReport, ProjectWithoutBaseRomBytes)
{
	SKIP_WITHOUT_PYTHON();
	ScratchDir dir;
	writeFile(dir / "baserom.gba", romBytes(0x10000));
	writeFile(dir / "data/t.s", "@ .incbin \"baserom.gba\", 0, 4\n.if 0\n.incbin \"baserom.gba\", 4, 4\n.endif\n");
	RunResult r = run(ROMQUARRY, {"--gas", "data/t.s", "--report", "-", "--report-json", "r.json", "--map", "m.svg"},
	                  dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, "Base ROM       baserom.gba, 65536 bytes\n"
	                 "Still taken    0 bytes, 0.00% of the ROM\n"
	                 "Directives     0\n"
	                 "Patch records  0\n");
	EXPECT_EQ(r.err.substr(0, QUARRY_SPLASH.size()), QUARRY_SPLASH);
	EXPECT_FALSE(fileExists(dir / "baserom.ips"));
	EXPECT_EQ(reportChecked("json", dir / "r.json"), "ok\n");
	EXPECT_NE(readFile(dir / "r.json").find("\"taken\": {\"bytes\": 0, \"percent\": 0.00, \"directives\": 0"),
	          std::string::npos);
	EXPECT_EQ(reportChecked("svg", dir / "m.svg"), "title: baserom.gba: 0.00% still from the base ROM (0 of 65536 bytes)\n"
	                                         "legend: #ececec not from the base ROM\n");
	EXPECT_NE(readFile(dir / "m.svg").find("fill=\"url(#plain)\""), std::string::npos);
}

} // namespace
