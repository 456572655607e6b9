// romsplice run as a user runs it, on files in a scratch directory.
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "texts.h"

namespace {

// Runs the ROMSPLICE program on small made-up ROMs and patches, and compares its exit status, both
// output streams and the files it leaves with expected values. Tables of ArgsCase and ApplyCase
// feed two parameterized tests, while the truncation, large image and file tests build their own
// input. Runs start in a scratch directory, whose listing afterwards shows whether anything extra
// was left there. The tests share only constants and process state such as the umask, which one
// test changes and puts back. Many of the file tests start from a fresh Files object, which holds
// a ready ROM and patch.
const std::string USAGE = std::string("usage: ") + ROMSPLICE + " [-h] ROM PATCH OUT\n";
// The usage message for a command line of `given` arguments.
std::string usage(int given)
{
	// Only a count of 1 takes "was": usage(1) ends in "1 was given", usage(0) in "0 were given".
	// The count covers the arguments after the program name.
	return USAGE + "  three paths are needed, the ROM, the patch and the output; " + std::to_string(given) +
	       (given == 1 ? " was" : " were") + " given\n";
}
// Put into OUT before a run that should fail, so that finding it afterwards shows that the run
// left OUT alone. It is 9 bytes long, so a successful run on an empty ROM must also get rid of it,
// not just write nothing.
const std::string OLD_OUT = "old image";

// --- the command line ---

struct ArgsCase {
	const char* name;
	// The arguments after the program name, in order.
	std::vector<std::string> args;
	int status;
	std::string out;
	std::string err;
};

class ArgsTest : public ::testing::TestWithParam<ArgsCase> {};

// The scratch directory starts empty and must stay empty, so neither help, version, usage errors
// nor a missing ROM may create a file. The two streams are compared whole: the splash belongs on
// stdout even when the run fails, and the error text on stderr.
TEST_P(ArgsTest, AnswersTheCommandLine)
{
	const ArgsCase& c = GetParam();
	ScratchDir empty;
	RunResult r = run(ROMSPLICE, c.args, empty.path);
	EXPECT_EQ(r.status, c.status);
	EXPECT_EQ(r.out, c.out);
	EXPECT_EQ(r.err, c.err);
	EXPECT_TRUE(listDir(empty.path).empty());
}

// An option counts only as the first argument, and then the number of arguments no longer matters:
// "-h" with five more still prints the help. Options are matched exactly, so "--h" and "-H" are
// ordinary arguments and give the usage error for 1. With MissingRom none of the three files
// exists, and the ROM is the one reported. The last argument makes the test name from the case
// name, which gtest requires to be unique within this list and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
	Cases, ArgsTest,
	::testing::Values(ArgsCase{"None", {}, 1, SPLICE_SPLASH, usage(0)},
	                  ArgsCase{"Two", {"a", "b"}, 1, SPLICE_SPLASH, usage(2)},
	                  ArgsCase{"Four", {"a", "b", "c", "d"}, 1, SPLICE_SPLASH, usage(4)},
	                  ArgsCase{"HelpAlone", {"-h"}, 0, SPLICE_SPLASH + SPLICE_HELP, ""},
	                  ArgsCase{"HelpWithThree", {"-h", "a", "b", "c"}, 0, SPLICE_SPLASH + SPLICE_HELP, ""},
	                  ArgsCase{"HelpWithFive", {"-h", "a", "b", "c", "d", "e"}, 0, SPLICE_SPLASH + SPLICE_HELP, ""},
	                  ArgsCase{"LongHelp", {"--help"}, 0, SPLICE_SPLASH + SPLICE_HELP, ""},
	                  ArgsCase{"LongHelpWithThree", {"--help", "a", "b", "c"}, 0, SPLICE_SPLASH + SPLICE_HELP, ""},
	                  ArgsCase{"Version", {"--version"}, 0, SPLICE_SPLASH, ""},
	                  ArgsCase{"VersionWithThree", {"--version", "a", "b", "c"}, 0, SPLICE_SPLASH, ""},
	                  ArgsCase{"DoubleDash", {"--h"}, 1, SPLICE_SPLASH, usage(1)},
	                  ArgsCase{"CapitalH", {"-H"}, 1, SPLICE_SPLASH, usage(1)},
	                  ArgsCase{"MissingRom", {"rom.gba", "p.ips", "out.gba"}, 1, SPLICE_SPLASH,
	                           "failed to open file \"rom.gba\" for reading\n  No such file or directory\n"}),
	[](const ::testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.name); });

// --- applying records ---

struct Edit {
	// Position in the image, counted from 0. The test compares against the ROM with these bytes
	// put over it.
	uint32_t offset;
	std::string bytes;
};

// One patch applied to a generated ROM. A failing case gives the full error text and no edits, a
// successful one an empty text and the edits.
struct ApplyCase {
	const char* name;
	uint64_t romSize;
	// The raw patch, which may contain zero bytes. A literal with zero bytes must therefore be
	// given its length, as in std::string("\0\0", 2), or it would end at the first one. The header
	// sets the offset width: under "IPS32" the three-byte record 00 00 10 00 04 41 is read as
	// offset 0x1000 and size 0x441, ending at 0x1441, as ThreeByteOffsetsMisread expects.
	std::string patch;
	std::string err;         // empty: the run succeeds
	// The net result, with overlaps already settled: eight A at 0x10 followed by a record of four
	// B at 0x14 are the single edit "AAAABBBB" at 0x10.
	std::vector<Edit> edits; // what the patch changes, on success
};

// Four tables below use this one test. Case names such as OneBytePastEnd come back in several of
// them, which works because each table has its own prefix (Records, Runs, Headers, Ips32).
class ApplyTest : public ::testing::TestWithParam<ApplyCase> {};

// On success OUT is the ROM with the edits; on failure OUT keeps its old
// bytes and no file is left behind.
TEST_P(ApplyTest, WritesThePatchedImageOrNothing)
{
	const ApplyCase& c = GetParam();
	ScratchDir dir;
	std::string rom = romBytes(c.romSize);
	writeFile(dir / "rom.gba", rom);
	writeFile(dir / "patch.ips", c.patch);
	// OUT exists before the run, so the cases cover replacing a file; creating a new one is tested
	// further down.
	writeFile(dir / "out.gba", OLD_OUT);
	RunResult r = run(ROMSPLICE, {"rom.gba", "patch.ips", "out.gba"}, dir.path);
	EXPECT_EQ(r.out, SPLICE_SPLASH);
	EXPECT_EQ(r.err, c.err);
	// Checked for both outcomes, before they part: a temporary file left behind would show up here
	// as a fourth name.
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"out.gba", "patch.ips", "rom.gba"}));
	// The expected error text alone decides which outcome is checked, so a failing case with an
	// empty text would be tested as a success.
	if (!c.err.empty()) {
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(readFile(dir / "out.gba"), OLD_OUT);
		return;
	}
	EXPECT_EQ(r.status, 0);
	std::string expected = rom;
	// Edits must lie wholly inside the image. std::string::replace would lengthen the string for
	// one that runs past the end, and throw for one that starts beyond it.
	for (const Edit& e : c.edits)
		expected.replace(e.offset, e.bytes.size(), e.bytes);
	std::string out = readFile(dir / "out.gba");
	ASSERT_EQ(out.size(), expected.size());
	// The comparison sits inside EXPECT_TRUE so that a mismatch does not make gtest print two
	// images, which can be over 16 MiB each.
	EXPECT_TRUE(out == expected);
}

// 0x10 bytes, so a record of them at 0xF0 ends exactly at the end of a 0x100-byte image, and one
// at 0xF1 ends one byte past it.
const std::string A16(16, 'A');
// 0x1000000, one more than 0xFFFFFF, the highest offset that three bytes can hold.
const uint64_t MiB16 = 16 << 20;

// Header bytes missing at the end of a patch count as 0xFF. In HeaderTruncated the two zero bytes
// thus become offset 0x0000FF and size 0xFFFF, ending at 0x100FE. The bounds are tested before the
// data: a patch without a trailer yields a record at 0xFFFFFF of 0xFFFF bytes, which lies past a
// 16 MiB image, but in one of 0x100FFFE bytes it just fits and the error becomes "read segment".
// Records apply in file order, so the later of two overlapping ones wins. AcrossBlockBoundaries
// has data on both sides of 0x10000 and of 0x20000, and a last byte at 0x30000.
INSTANTIATE_TEST_SUITE_P(
	Records, ApplyTest,
	::testing::Values(
		ApplyCase{"OnlyHeaderAndTrailer", 0x100, "PATCHEOF", "", {}},
		ApplyCase{"EndsAtEndOfImage", 0x100, "PATCH" + record(0xF0, A16) + "EOF", "", {{0xF0, A16}}},
		ApplyCase{"OneBytePastEnd", 0x100, "PATCH" + record(0xF1, A16) + "EOF",
		          "segment extends past end of ROM\n"
		          "  record 1: 0x10 bytes at 0xF1, ending at 0x101\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"LaterRecordWins", 0x100, "PATCH" + record(0x10, "AAAAAAAA") + record(0x14, "BBBB") + "EOF", "",
		          {{0x10, "AAAABBBB"}}},
		ApplyCase{"FileOrderNotOffsetOrder", 0x100, "PATCH" + record(0x40, "BB") + record(0x3F, "AAA") + "EOF", "",
		          {{0x3F, "AAA"}}},
		ApplyCase{"BytesAfterTrailerIgnored", 0x100, "PATCH" + record(0x1, "Z") + "EOF" + record(0x2, "Y") + "xx",
		          "", {{0x1, "Z"}}},
		ApplyCase{"DataTruncated", 0x100, "PATCH" + record(0x10, A16).substr(0, 10), "read segment\n"
		          "  record 1: 0x10 bytes at 0x10, ending at 0x20\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0xF bytes, 0x5 bytes into this record's data\n", {}},
		ApplyCase{"HeaderTruncated", 0x100, "PATCH" + record(0x10, "A") + std::string("\0\0", 2),
		          "segment extends past end of ROM\n"
		          "  record 2: 0xFFFF bytes at 0xFF, ending at 0x100FE\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0xD bytes, inside this record's header: its trailer \"EOF\" is missing\n", {}},
		ApplyCase{"NoTrailer16MiB", MiB16, "PATCH" + record(0x10, "A"), "segment extends past end of ROM\n"
		          "  record 2: 0xFFFF bytes at 0xFFFFFF, ending at 0x100FFFE\n"
		          "  the image has 0x1000000 bytes\n"
		          "  the patch ends after 0xB bytes, inside this record's header: its trailer \"EOF\" is missing\n", {}},
		ApplyCase{"NoTrailerLargestImage", 0x100FFFE, "PATCH" + record(0x10, "A"), "read segment\n"
		          "  record 2: 0xFFFF bytes at 0xFFFFFF, ending at 0x100FFFE\n"
		          "  the image has 0x100FFFE bytes\n"
		          "  the patch ends after 0xB bytes, inside this record's header: its trailer \"EOF\" is missing\n", {}},
		ApplyCase{"EmptyImageUnchanged", 0, "PATCHEOF", "", {}},
		ApplyCase{"EmptyImageRecord", 0, "PATCH" + record(0, "A") + "EOF", "segment extends past end of ROM\n"
		          "  record 1: 0x1 bytes at 0x0, ending at 0x1\n"
		          "  the image has 0x0 bytes\n", {}},
		ApplyCase{"AcrossBlockBoundaries", 0x30001,
		          "PATCH" + record(0xFFF0, std::string(0x20, 'x')) + rle(0x1FFF8, 0x10, 'r') + record(0x30000, "z") +
		              "EOF",
		          "", {{0xFFF0, std::string(0x20, 'x')}, {0x1FFF8, std::string(0x10, 'r')}, {0x30000, "z"}}},
		ApplyCase{"GarbageRecord", 0x100, "PATCH\xFF\xFF\xFF\xFF\xFFgarbage", "segment extends past end of ROM\n"
		          "  record 1: 0xFFFF bytes at 0xFFFFFF, ending at 0x100FFFE\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0x11 bytes, 0x7 bytes into this record's data\n", {}}),
	[](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// A record of size 0 is a run, with a two-byte length and one value byte after its header. A run
// of length 0 changes nothing but must still keep to the bounds: at 0x100 it ends at 0x100 and
// passes, at 0x101 it is refused. When the length or value is cut off, the message gives only the
// offset, since there is no full length to show; NoRunFields ends after 5 + 5 = 0xA bytes.
INSTANTIATE_TEST_SUITE_P(
	Runs, ApplyTest,
	::testing::Values(
		ApplyCase{"EndsAtEndOfImage", 0x100, "PATCH" + rle(0xF0, 0x10, 'R') + "EOF", "", {{0xF0, std::string(16, 'R')}}},
		ApplyCase{"OneBytePastEnd", 0x100, "PATCH" + rle(0xF1, 0x10, 'R') + "EOF",
		          "segment extends past end of ROM\n"
		          "  record 1: a run of 0x10 bytes at 0xF1, ending at 0x101\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"ThenARecord", 0x100, "PATCH" + rle(0x10, 4, 'R') + record(0x12, "A") + "EOF", "",
		          {{0x10, "RRAR"}}},
		ApplyCase{"EmptyRunAtEnd", 0x100, "PATCH" + rle(0x100, 0, 'R') + "EOF", "", {}},
		ApplyCase{"EmptyRunPastEnd", 0x100, "PATCH" + rle(0x101, 0, 'R') + "EOF",
		          "segment extends past end of ROM\n"
		          "  record 1: a run of 0x0 bytes at 0x101, ending at 0x101\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"NoRunFields", 0x100, "PATCH" + recordHeader(0x10, 0), "read segment\n"
		          "  record 1: a run at 0x10\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0xA bytes, inside this run's length and value\n", {}},
		ApplyCase{"RunFieldsTruncated", 0x100, "PATCH" + recordHeader(0x10, 0) + std::string("\0\x05", 2),
		          "read segment\n"
		          "  record 1: a run at 0x10\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0xC bytes, inside this run's length and value\n", {}}),
	[](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// Fewer than five bytes is a read failure that gives the count, while five wrong ones are a
// malformed patch whose first five bytes are quoted. Upper and lower case differ.
INSTANTIATE_TEST_SUITE_P(
	Headers, ApplyTest,
	::testing::Values(ApplyCase{"Empty", 0x100, "", "read magic\n"
	                            "  the patch has 0 bytes; an IPS patch begins with the 5 bytes \"PATCH\", an IPS32 patch with \"IPS32\"\n", {}},
	                  ApplyCase{"FourBytes", 0x100, "PATC", "read magic\n"
	                            "  the patch has 4 bytes; an IPS patch begins with the 5 bytes \"PATCH\", an IPS32 patch with \"IPS32\"\n", {}},
	                  ApplyCase{"LowerCase", 0x100, "patchEOF", "malformed IPS patch\n"
	                            "  the patch begins with \"patch\", where an IPS patch has \"PATCH\" and an IPS32 patch \"IPS32\"\n", {}},
	                  ApplyCase{"FifthByteWrong", 0x100, "PATCXEOF", "malformed IPS patch\n"
	                            "  the patch begins with \"PATCX\", where an IPS patch has \"PATCH\" and an IPS32 patch \"IPS32\"\n", {}}),
	[](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// The same rules with four-byte offsets, told by the header "IPS32".
INSTANTIATE_TEST_SUITE_P(
	Ips32, ApplyTest,
	::testing::Values(
		ApplyCase{"OnlyHeaderAndTrailer", 0x100, "IPS32EEOF", "", {}},
		ApplyCase{"EndsAtEndOfImage", 0x100, "IPS32" + record(0xF0, A16, IPS32_PATCH) + "EEOF", "", {{0xF0, A16}}},
		ApplyCase{"OneBytePastEnd", 0x100, "IPS32" + record(0xF1, A16, IPS32_PATCH) + "EEOF",
		          "segment extends past end of ROM\n"
		          "  record 1: 0x10 bytes at 0xF1, ending at 0x101\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"LaterRecordWins", 0x100,
		          "IPS32" + record(0x10, "AAAAAAAA", IPS32_PATCH) + rle(0x12, 2, 'r', IPS32_PATCH) + record(0x14, "BBBB", IPS32_PATCH) +
		              record(0xE, "CCC", IPS32_PATCH) + "EEOF",
		          "", {{0xE, "CCCArrBBBB"}}},
		ApplyCase{"Run", 0x100, "IPS32" + rle(0xF0, 0x10, 'R', IPS32_PATCH) + "EEOF", "", {{0xF0, std::string(16, 'R')}}},
		ApplyCase{"RunPastEnd", 0x100, "IPS32" + rle(0xF1, 0x10, 'R', IPS32_PATCH) + "EEOF",
		          "segment extends past end of ROM\n"
		          "  record 1: a run of 0x10 bytes at 0xF1, ending at 0x101\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"NoRunFields", 0x100, "IPS32" + recordHeader(0x10, 0, IPS32_PATCH),
		          "read segment\n"
		          "  record 1: a run at 0x10\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0xB bytes, inside this run's length and value\n", {}},
		ApplyCase{"BytesAfterTrailerIgnored", 0x100, "IPS32" + record(0x1, "Z", IPS32_PATCH) + "EEOF" + record(0x2, "Y", IPS32_PATCH),
		          "", {{0x1, "Z"}}},
		ApplyCase{"DataTruncated", 0x100, "IPS32" + record(0x10, A16, IPS32_PATCH).substr(0, 11),
		          "read segment\n"
		          "  record 1: 0x10 bytes at 0x10, ending at 0x20\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0x10 bytes, 0x5 bytes into this record's data\n", {}},
		ApplyCase{"NoTrailer16MiB", MiB16, "IPS32" + record(0x10, "A", IPS32_PATCH),
		          "segment extends past end of ROM\n"
		          "  record 2: 0xFFFF bytes at 0xFFFFFFFF, ending at 0x10000FFFE\n"
		          "  the image has 0x1000000 bytes\n"
		          "  the patch ends after 0xC bytes, inside this record's header: its trailer \"EEOF\" is missing\n", {}},
		ApplyCase{"IpsTrailerIsAnOffset", 0x454F48, "IPS32" + record(0x454F46, "Zz", IPS32_PATCH) + "EEOF", "",
		          {{0x454F46, "Zz"}}},
		ApplyCase{"AboveSixteenMiB", 0x1000010, "IPS32" + record(0xFFFFF8, A16, IPS32_PATCH) + rle(0x1000008, 8, 'R', IPS32_PATCH) + "EEOF",
		          "", {{0xFFFFF8, A16.substr(0, 0x10)}, {0x1000008, "RRRRRRRR"}}},
		ApplyCase{"LastOffsetDoesNotWrap", 0x100, "IPS32" + record(0xFFFFFFFF, "AB", IPS32_PATCH) + "EEOF",
		          "segment extends past end of ROM\n"
		          "  record 1: 0x2 bytes at 0xFFFFFFFF, ending at 0x100000001\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"LastOffsetRunDoesNotWrap", 0x100, "IPS32" + rle(0xFFFFFFFF, 0xFFFF, 'R', IPS32_PATCH) + "EEOF",
		          "segment extends past end of ROM\n"
		          "  record 1: a run of 0xFFFF bytes at 0xFFFFFFFF, ending at 0x10000FFFE\n"
		          "  the image has 0x100 bytes\n", {}},
		ApplyCase{"GarbageRecord", 0x100, "IPS32\xFF\xFF\xFF\xFF\xFF\xFFgarbage",
		          "segment extends past end of ROM\n"
		          "  record 1: 0xFFFF bytes at 0xFFFFFFFF, ending at 0x10000FFFE\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0x12 bytes, 0x7 bytes into this record's data\n", {}},
		ApplyCase{"ThreeByteOffsetsMisread", 0x100, "IPS32" + record(0x10, "ABCD") + "EOF",
		          "segment extends past end of ROM\n"
		          "  record 1: 0x441 bytes at 0x1000, ending at 0x1441\n"
		          "  the image has 0x100 bytes\n"
		          "  the patch ends after 0x11 bytes, 0x6 bytes into this record's data\n", {}},
		ApplyCase{"EmptyImage", 0, "IPS32EEOF", "", {}},
		ApplyCase{"HeaderTooShort", 0x100, "IPS3",
		          "read magic\n"
		          "  the patch has 4 bytes; an IPS patch begins with the 5 bytes \"PATCH\", an IPS32 patch with \"IPS32\"\n", {}},
		ApplyCase{"HeaderWrong", 0x100, "IPS33EEOF",
		          "malformed IPS patch\n"
		          "  the patch begins with \"IPS33\", where an IPS patch has \"PATCH\" and an IPS32 patch \"IPS32\"\n", {}},
		ApplyCase{"HeaderLowerCase", 0x100, "ips32EEOF",
		          "malformed IPS patch\n"
		          "  the patch begins with \"ips32\", where an IPS patch has \"PATCH\" and an IPS32 patch \"IPS32\"\n", {}}),
	[](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// A patch cut short anywhere fails, and OUT keeps its bytes: cut where an
// offset or size is due, the missing bytes read as 0xFF and the record lies
// beyond the image; cut inside data or a run's fields, they are missing.
// (The first line of each message; the cases above show the context.)
TEST(RomspliceTruncated, EveryTruncationOfAValidPatchIsRefused)
{
	const std::string BEYOND = "segment extends past end of ROM\n", MISSING = "read segment\n";
	// A stretch of the patch in which each cut gives the same first line of error. Headers are
	// kept apart from their data because the two fail differently.
	struct Piece {
		std::string bytes;
		std::string cutInside; // the message for a patch that ends inside
	};
	ScratchDir dir;
	writeFile(dir / "rom.gba", romBytes(0x100));
	for (const PatchVariant* v : {&IPS_PATCH, &IPS32_PATCH}) {
		// The offsets suit the 0x100-byte ROM: a header cut before its last byte gets a size of at
		// least 0xFF, and even at 0x10 that ends at 0x10F, past the image. A cut trailer also
		// reads as a far offset, "E" alone as 0x45FFFF in the three-byte form.
		const std::vector<Piece> pieces = {
			{v->header, "read magic\n"},
			{recordHeader(0x10, 4, *v), BEYOND},    {"ABCD", MISSING},
			{recordHeader(0x20, 0, *v), BEYOND},    {std::string("\0\x08R", 3), MISSING},
			{recordHeader(0x30, 3, *v), BEYOND},    {"xyz", MISSING},
			{v->trailer, BEYOND},
		};
		std::string patch;
		for (const Piece& piece : pieces)
			patch += piece.bytes;
		writeFile(dir / "whole.ips", patch);
		// The uncut patch has to succeed first, or the failures below could come from something
		// other than the cut.
		ASSERT_EQ(run(ROMSPLICE, {"rom.gba", "whole.ips", "out.gba"}, dir.path).status, 0);
		std::string before;
		for (const Piece& piece : pieces) {
			// k stops short of the full piece, because that cut is the next piece's k = 0. For the
			// last piece it would be the whole patch, which is valid. With k = 0 in a data piece
			// the header is complete and no data follows.
			for (size_t k = 0; k < piece.bytes.size(); k++) {
				writeFile(dir / "p.ips", before + piece.bytes.substr(0, k));
				// Written anew for each cut, since the uncut run has left a patched image here and
				// a wrong result from one cut must not carry over to the next.
				writeFile(dir / "out.gba", OLD_OUT);
				RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path);
				EXPECT_EQ(r.status, 1) << before.size() + k;
				EXPECT_EQ(firstLine(r.err), piece.cutInside) << v->header << " cut after " << before.size() + k;
				EXPECT_EQ(readFile(dir / "out.gba"), OLD_OUT);
			}
			// Grows only after all cuts of the piece, so it holds exactly the complete pieces
			// before the current one.
			before += piece.bytes;
		}
	}
}

// A record at the last offset IPS32 holds, on a sparse image just large
// enough. The kernel's copy of the image writes 4 GiB, so the test runs only
// when ROMTOOLS_LARGE_TESTS is set.
TEST(RomspliceLarge, RecordAtTheLastOffset)
{
	if (!getenv("ROMTOOLS_LARGE_TESTS"))
		GTEST_SKIP() << "set ROMTOOLS_LARGE_TESTS to write a 4 GiB image";
	// 0xFFFFFFFF plus the 17 bytes of data below is 0x100000010, so the record ends exactly at the
	// end of the image, and an end computed in 32 bits would wrap to 0x10.
	const uint64_t SIZE = 0x100000010;
	ScratchDir dir;
	writeSparseRom(dir / "rom.gba", SIZE, {{0xFFFFFFE0, 0x30}});
	std::string data = "ABCDEFGHIJKLMNOPQ";
	writeFile(dir / "p.ips", "IPS32" + record(0xFFFFFFFF, data, IPS32_PATCH) + rle(0xFFFFFFF0, 4, 'R', IPS32_PATCH) + "EEOF");
	RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	// Positions are relative to 0xFFFFFFE0: the run at 0xFFFFFFF0 lands at 0x10, and the record at
	// 0xFFFFFFFF at 0x1F, from where its 17 bytes reach 0x30, the end of the slice.
	std::string tail = romSlice(0xFFFFFFE0, 0x30).replace(0x10, 4, "RRRR").replace(0x1F, data.size(), data);
	int fd = open((dir / "out.gba").c_str(), O_RDONLY);
	std::string read(0x30, '\0');
	// Reads just the last 0x30 bytes, so the test does not load 4 GiB to compare them.
	EXPECT_EQ(pread(fd, &read[0], read.size(), off_t(0xFFFFFFE0)), ssize_t(read.size()));
	close(fd);
	EXPECT_EQ(read, tail);
	EXPECT_EQ(std::filesystem::file_size(dir / "out.gba"), SIZE);
}

// --- files ---

struct Files {
	// The members are set up in the order they are declared, dir, rom and patch, all before this
	// body runs, so patch is ready here although the list does not name it.
	Files() : rom(romBytes(0x100))
	{
		writeFile(dir / "rom.gba", rom);
		writeFile(dir / "patch.ips", patch);
	}
	RunResult run(const std::string& romPath, const std::string& patchPath, const std::string& outPath)
	{
		// The leading :: is needed, as the member of the same name hides the free function.
		return ::run(ROMSPLICE, {romPath, patchPath, outPath}, dir.path);
	}
	// Works on a copy, because replace changes the string it is called on and rom must stay the
	// original.
	std::string patched() const { return std::string(rom).replace(0x10, 4, "ABCD"); }
	ScratchDir dir;
	std::string rom;
	std::string patch = "PATCH" + record(0x10, "ABCD") + "EOF";
};

// The ROM is there, so the patch is the file reported, with the system's reason on the second
// line. OUT must not appear.
TEST(RomspliceFiles, MissingPatch)
{
	Files f;
	RunResult r = f.run("rom.gba", "gone.ips", "out.gba");
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "failed to open file \"gone.ips\" for reading\n  No such file or directory\n");
	EXPECT_FALSE(fileExists(f.dir / "out.gba"));
}

// The counterpart of the option cases above: with a ROM path in front, "-h" names the patch, so a
// file of that name has to exist.
TEST(RomspliceFiles, OptionInAnotherPlaceIsAPath)
{
	Files f;
	writeFile(f.dir / "-h", f.patch);
	RunResult r = f.run("rom.gba", "-h", "out.gba");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(readFile(f.dir / "out.gba"), f.patched());
}

TEST(RomspliceFiles, NewOutGetsTheUmasksPermissions)
{
	for (mode_t mask : {mode_t(022), mode_t(027)}) {
		// A fresh directory for each mask. In a reused one sub/new.gba would already exist, and a
		// replaced file keeps its old permissions.
		Files f;
		mode_t old = umask(mask);
		RunResult r = f.run("rom.gba", "patch.ips", "sub/../new.gba");
		// The mask belongs to the whole test process and is put back before any check, so that a
		// failed ASSERT, which leaves the test at once, cannot pass it on to later tests.
		umask(old);
		EXPECT_EQ(r.status, 1) << "sub/ does not exist";
		std::filesystem::create_directory(f.dir / "sub");
		old = umask(mask);
		r = f.run("rom.gba", "patch.ips", "sub/new.gba");
		umask(old);
		ASSERT_EQ(r.status, 0);
		// 0666 less the mask: 0644 for 022 and 0640 for 027.
		EXPECT_EQ(fileMode(f.dir / "sub/new.gba"), int(0666 & ~mask));
		EXPECT_EQ(listDir(f.dir / "sub"), std::vector<std::string>{"new.gba"});
	}
}

TEST(RomspliceFiles, ReplacedOutKeepsItsPermissions)
{
	Files f;
	writeFile(f.dir / "out.gba", OLD_OUT);
	// 0604 is not what 0666 gives under a mask such as 022 or 027, so a newly made file would
	// stand out.
	chmod((f.dir / "out.gba").c_str(), 0604);
	ASSERT_EQ(f.run("rom.gba", "patch.ips", "out.gba").status, 0);
	EXPECT_EQ(fileMode(f.dir / "out.gba"), 0604);
	EXPECT_EQ(readFile(f.dir / "out.gba"), f.patched());
}

TEST(RomspliceFiles, ReplacedOutKeepsItsOwnerWhereItMay)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root may give a file away";
	Files f;
	writeFile(f.dir / "out.gba", OLD_OUT);
	ASSERT_EQ(chown((f.dir / "out.gba").c_str(), 65534, 65534), 0);
	ASSERT_EQ(f.run("rom.gba", "patch.ips", "out.gba").status, 0);
	struct stat st;
	ASSERT_EQ(stat((f.dir / "out.gba").c_str(), &st), 0);
	EXPECT_EQ(st.st_uid, 65534u);
	EXPECT_EQ(st.st_gid, 65534u);
}

// OUT must not be emptied before both inputs have been read, or the ROM or patch would be lost.
// The second run needs its own Files, as the first one has overwritten its ROM.
TEST(RomspliceFiles, OutMayBeTheRomOrThePatch)
{
	Files f;
	ASSERT_EQ(f.run("rom.gba", "patch.ips", "rom.gba").status, 0);
	EXPECT_EQ(readFile(f.dir / "rom.gba"), f.patched());
	Files g;
	ASSERT_EQ(g.run("rom.gba", "patch.ips", "patch.ips").status, 0);
	EXPECT_EQ(readFile(g.dir / "patch.ips"), g.patched());
}

// On Linux /dev/full can be opened but fails writes for lack of space, so the expected message is
// that of a failed write and not of a failed open.
TEST(RomspliceFiles, DevicesAreWrittenDirectly)
{
	Files f;
	RunResult r = f.run("rom.gba", "patch.ips", "/dev/null");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
	r = f.run("rom.gba", "patch.ips", "/dev/full");
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "failed to write file \"/dev/full\"\n  No space left on device\n");
}

TEST(RomspliceFiles, FailedWriteLeavesOutAndNoTemporaryFile)
{
	// The output files may hold 0x18000 bytes, the image needs 0x30001.
	ScratchDir dir;
	std::string rom = romBytes(0x30001);
	writeFile(dir / "rom.gba", rom);
	// The first element is spelled as std::string because the second one is, and a braced list in
	// a range-based for needs elements of one type. The second patch puts its record at 0x20000,
	// beyond the 0x18000 limit, the first has no records at all.
	for (const std::string& patch : {std::string("PATCHEOF"), "PATCH" + record(0x20000, "abc") + "EOF"}) {
		writeFile(dir / "p.ips", patch);
		writeFile(dir / "out.gba", OLD_OUT);
		// Going past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default. Status 1 and
		// the "File too large" message can only be seen if that signal does not end the program.
		RunResult r = runWithLimit(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir.path, RLIMIT_FSIZE, 0x18000);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, "failed to write file \"out.gba\"\n  File too large\n");
		EXPECT_EQ(readFile(dir / "out.gba"), OLD_OUT);
		EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"out.gba", "p.ips", "rom.gba"}));
	}
}

// Two things are wrong here, a record that ends at 0x106 in a 0x100-byte image and an OUT in a
// missing directory. The error must be the patch's, so OUT may not be opened while records are
// still being checked.
TEST(RomspliceFiles, OutIsLookedAtOnlyAfterTheTrailer)
{
	Files f;
	writeFile(f.dir / "bad.ips", "PATCH" + record(0xFF, "toolong"));
	RunResult r = f.run("rom.gba", "bad.ips", "nodir/out.gba");
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "segment extends past end of ROM\n  record 1: 0x7 bytes at 0xFF, ending at 0x106\n"
	                 "  the image has 0x100 bytes\n");
}

TEST(RomspliceFiles, ImageLargerThanMemoryIsStreamed)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
	// A sparse 1 GiB ROM, with 256 MiB of address space for the whole process.
	Files f;
	// Lengthens the 0x100-byte ROM to 1 GiB of zeros without storing them. The image is four times
	// the address space allowed below, so neither reading nor mapping it whole can work.
	ASSERT_EQ(truncate((f.dir / "rom.gba").c_str(), 1L << 30), 0);
	// Written to a device, the image is streamed a window at a time.
	RunResult r = runWithLimit(ROMSPLICE, {"rom.gba", "patch.ips", "/dev/null"}, f.dir.path, RLIMIT_AS, 256L << 20);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
}

TEST(RomspliceFiles, UnwritableOutIsAnOpenFailure)
{
	Files f;
	std::filesystem::create_directory(f.dir / "adir");
	// A directory, a missing one, one that takes no new files, nothing.
	for (const std::string& out :
	     {std::string("adir"), std::string("nodir/out.gba"), std::string("/proc/version"), std::string("")}) {
		RunResult r = f.run("rom.gba", "patch.ips", out);
		EXPECT_EQ(r.status, 1);
		// The message is one line here, without the system's reason that a failed open for reading
		// adds.
		EXPECT_EQ(r.err, "failed to open file \"" + out + "\" for writing\n");
	}
	// None of the four attempts may leave an output or a temporary file in the scratch directory.
	EXPECT_EQ(listDir(f.dir.path), (std::vector<std::string>{"adir", "patch.ips", "rom.gba"}));
}

// Replacing a file by rename needs write permission on the directory only, so a program that works
// this way has to look at the permissions of OUT itself to refuse. Root passes such checks, hence
// the skip.
TEST(RomspliceFiles, ReadOnlyOutIsRefused)
{
	if (geteuid() == 0)
		GTEST_SKIP() << "root may write any file";
	Files f;
	writeFile(f.dir / "out.gba", OLD_OUT);
	chmod((f.dir / "out.gba").c_str(), 0444);
	RunResult r = f.run("rom.gba", "patch.ips", "out.gba");
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "failed to open file \"out.gba\" for writing\n");
	EXPECT_EQ(readFile(f.dir / "out.gba"), OLD_OUT);
}

// A pipe has no size to ask for and cannot be rewound, so the patch has to be taken from front to
// back.
TEST(RomspliceFiles, PatchThroughAPipeWorks)
{
	Files f;
	RunResult r = runWithInput(ROMSPLICE, {"rom.gba", "/dev/stdin", "out.gba"}, f.dir.path, f.patch);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(readFile(f.dir / "out.gba"), f.patched());
}

TEST(RomspliceFiles, RomThroughAPipeIsReadToItsEnd)
{
	Files f;
	RunResult r = runWithInput(ROMSPLICE, {"/dev/stdin", "patch.ips", "out.gba"}, f.dir.path, f.rom);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readFile(f.dir / "out.gba"), f.patched());
	// Removed so that the last check can tell that the second run made no OUT.
	std::filesystem::remove(f.dir / "out.gba");
	// The header is tested before anything of the ROM is read.
	writeFile(f.dir / "bad.ips", "PATCX");
	r = runWithInput(ROMSPLICE, {"/dev/stdin", "bad.ips", "out.gba"}, f.dir.path, f.rom);
	EXPECT_EQ(r.err, "malformed IPS patch\n  the patch begins with \"PATCX\", where an IPS patch has \"PATCH\" and an IPS32 patch \"IPS32\"\n");
	EXPECT_FALSE(fileExists(f.dir / "out.gba"));
}

} // namespace
