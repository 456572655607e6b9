// Where the programs write: a link at an output is replaced, never written
// through; FIFOs, sockets, devices and the process's own descriptors are
// written directly; long names and failed writes to standard output.
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"
#include "texts.h"

namespace {

// A project inside `dir/project` with one directive, and a romsplice job
// beside it, so that links can point outside the project.
struct Tree : SpliceJob {
	// outside.txt lies in dir, one level above the project, so a link inside the project reaches
	// it as ../outside.txt. Its known text shows whether a program wrote through such a link.
	Tree() : SpliceJob("project") { writeFile(dir / "outside.txt", "keep me"); }
	std::string project(const std::string& name) const { return at(name); }
};

// Uses lstat, which does not follow links, so a link to a regular file gives false, as does a path
// that does not exist. With stat, a link left in place at an output would pass as a file.
bool isRegularFile(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct LinkCase {
	// Becomes the last part of the test's name through the generator below, so it must be unique
	// and hold only letters, digits and underscores.
	const char* name;
	// Empty stands for outside.txt in the test's own Tree, whose path is not known until the test
	// has made it.
	std::string target; // what the link at the output names
};

class LinkAtOutputTest : public ::testing::TestWithParam<LinkCase> {};

// The link is replaced by the new file; what it named stays as it was.
TEST_P(LinkAtOutputTest, IsReplacedNotWrittenThrough)
{
	Tree t;
	std::string outside = GetParam().target.empty() ? t.dir / "outside.txt" : GetParam().target;
	std::vector<std::string> outputs = {"baserom.ips", "deps.d", "out.gba"};
	// The links are in place before either program runs. romquarry then writes the first two names
	// and romsplice the third, so one tree covers both programs.
	for (const std::string& name : outputs)
		ASSERT_EQ(symlink(outside.c_str(), t.project(name).c_str()), 0);
	RunResult r = run(ROMQUARRY, {"--MD", "deps.d"}, t.project(""));
	ASSERT_EQ(r.status, 0) << r.err;
	r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, t.project(""));
	ASSERT_EQ(r.status, 0) << r.err;
	for (const std::string& name : outputs)
		EXPECT_TRUE(isRegularFile(t.project(name))) << name;
	EXPECT_EQ(readFile(t.project("baserom.ips")), t.expectedPatch());
	EXPECT_EQ(readFile(t.project("out.gba")), t.patched);
	// The first 12 characters are the rule's target and its colon; the list of dependencies is
	// left to other tests.
	EXPECT_EQ(readFile(t.project("deps.d")).substr(0, 12), "baserom.ips:");
	// Only outside.txt has contents to compare: one of the other targets is a device and the other
	// does not exist.
	if (GetParam().target.empty()) {
		EXPECT_EQ(readFile(outside), "keep me");
	}
	// The listing is compared whole, so a temporary file left behind fails the test as surely as a
	// missing output. The tree starts with five entries and the runs add three.
	EXPECT_EQ(listDir(t.project("")),
	          (std::vector<std::string>{"baserom.gba", "baserom.ips", "data", "deps.d", "ld_script.txt", "out.gba",
	                                    "p.ips", "rom.gba"}));
}

// Each target shows a write through the link in its own way. outside.txt would lose its text,
// /dev/full fails writes with "no space left", and the last path cannot be created because its
// directory is missing.
INSTANTIATE_TEST_SUITE_P(Targets, LinkAtOutputTest,
                         ::testing::Values(LinkCase{"FileOutsideTheProject", ""}, LinkCase{"Device", "/dev/full"},
                                           LinkCase{"Nothing", "/nonexistent/romtools-test"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(OutputSafety, ReplacingALinkKeepsNothingOfWhatItNamed)
{
	// The new file gets the permissions of a new file, not those of the
	// file the link named.
	Tree t;
	// 0600 differs from the 0644 expected below, so permissions copied from the link's target
	// would show.
	chmod((t.dir / "outside.txt").c_str(), 0600);
	ASSERT_EQ(symlink("../outside.txt", t.project("out.gba").c_str()), 0);
	// The umask belongs to the whole process and is inherited by the program started here. A new
	// file asked for with 0666 then gets 0666 & ~022 = 0644, whatever umask the tests were started
	// with. It is put back before the first assertion that could leave the test.
	mode_t old = umask(022);
	RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, t.project(""));
	umask(old);
	ASSERT_EQ(r.status, 0);
	struct stat st;
	ASSERT_EQ(lstat(t.project("out.gba").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// --- standard output and other descriptors ---

class StdoutNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StdoutNameTest, CarriesTheImageAloneIntoAPipe)
{
	Tree t;
	RunResult r = runWithStdout(ROMSPLICE, {"rom.gba", "p.ips", GetParam()}, t.project(""), STDOUT_PIPE);
	EXPECT_EQ(r.status, 0) << r.err;
	// Compared inside EXPECT_TRUE so that a failure prints the size and not the binary image
	// itself.
	EXPECT_TRUE(r.out == t.patched) << r.out.size() << " bytes";
	EXPECT_EQ(r.err, SPLICE_SPLASH);
}

INSTANTIATE_TEST_SUITE_P(Names, StdoutNameTest,
                         ::testing::Values("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"));

TEST(OutputSafety, StdoutOpenedToAppendIsAppendedTo)
{
	Tree t;
	std::string log = t.dir / "log";
	writeFile(log, "earlier\n");
	RunResult r = runWithStdout(ROMSPLICE, {"rom.gba", "p.ips", "/dev/stdout"}, t.project(""), STDOUT_APPEND, log);
	EXPECT_EQ(r.status, 0) << r.err;
	// Opening the name afresh with truncation, or writing from offset 0, would lose the line that
	// was there before.
	EXPECT_TRUE(readFile(log) == "earlier\n" + t.patched);
	// The same file named by its path is replaced as a whole.
	r = run(ROMSPLICE, {"rom.gba", "p.ips", log}, t.project(""));
	EXPECT_EQ(r.status, 0);
	EXPECT_TRUE(readFile(log) == t.patched);
}

TEST(OutputSafety, DependencyFileOnStdoutKeepsMessagesOffIt)
{
	Tree t;
	RunResult r = runWithStdout(ROMQUARRY, {"--MD", "/dev/stdout"}, t.project(""), STDOUT_PIPE);
	EXPECT_EQ(r.status, 0) << r.err;
	// The rule is followed by an empty rule for data/t.s alone; the linker script and the base ROM
	// get none. Any banner text in the pipe would break this exact match.
	EXPECT_EQ(r.out, "baserom.ips: ld_script.txt baserom.gba \\\n data/t.s\n\ndata/t.s:\n");
	EXPECT_EQ(r.err, QUARRY_SPLASH + CREATED);
}

TEST(OutputSafety, PatchOnStdoutKeepsMessagesOffIt)
{
	Tree t;
	RunResult r = runWithStdout(ROMQUARRY, {"-o", "/dev/stdout"}, t.project(""), STDOUT_PIPE);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, t.expectedPatch());
	// The message repeats the name given to -o, and goes to standard error because standard output
	// carries the patch.
	EXPECT_EQ(r.err, QUARRY_SPLASH + "IPS file created at /dev/stdout\n\n");
}

TEST(OutputSafety, DescriptorsThatCannotBeWrittenAreOpenFailures)
{
	// Standard input is /dev/null opened to read; 9 is not open.
	Tree t;
	// /dev/stdin and /proc/self/fd/0 both name descriptor 0, once by each route.
	for (const std::string out : {"/dev/stdin", "/dev/fd/9", "/proc/self/fd/0"}) {
		RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", out}, t.project(""));
		EXPECT_EQ(r.status, 1) << out;
		EXPECT_EQ(r.err, "failed to open file \"" + out + "\" for writing\n");
	}
	RunResult r = run(ROMQUARRY, {"--MD", "/dev/fd/9"}, t.project(""));
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to open file \"/dev/fd/9\" for writing\n");
	// The patch has a writable name here, yet it is not written when the dependency file cannot be
	// opened.
	EXPECT_FALSE(fileExists(t.project("baserom.ips")));
}

// --- FIFOs and sockets ---

std::string readAll(int fd)
{
	std::string bytes;
	char buffer[65536];
	ssize_t n;
	// read gives 0 only when no writer holds the other end open, so this returns after the program
	// has closed its output. Short reads just go round again, and an error ends the loop with the
	// bytes read so far.
	while ((n = read(fd, buffer, sizeof buffer)) > 0)
		bytes.append(buffer, size_t(n));
	return bytes;
}

TEST(OutputSafety, FifoIsWrittenDirectly)
{
	Tree t;
	std::string fifo = t.project("out.fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	std::string received;
	// Opening a FIFO to read blocks until someone opens it to write, and the reverse, so the
	// reader needs its own thread, started before the program.
	std::thread reader([&] {
		int fd = open(fifo.c_str(), O_RDONLY);
		received = readAll(fd);
		close(fd);
	});
	RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.fifo"}, t.project(""));
	// The thread fills received, so it must be joined before the string is compared.
	reader.join();
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(received == t.patched);
	struct stat st;
	ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
	// The FIFO itself is still there: it was not swapped for a regular file as a link would be.
	EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(OutputSafety, SocketIsWrittenAsAClient)
{
	Tree t;
	std::string path = t.project("out.sock");
	int listener = socket(AF_UNIX, SOCK_STREAM, 0);
	struct sockaddr_un address{};
	address.sun_family = AF_UNIX;
	// sun_path is a fixed array. Strictly less leaves room for the terminating zero that strcpy
	// writes.
	ASSERT_LT(path.size(), sizeof address.sun_path);
	strcpy(address.sun_path, path.c_str());
	ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
	// Listening begins before the program starts, so its connection is queued even if the server
	// thread has not reached accept yet.
	ASSERT_EQ(listen(listener, 1), 0);
	std::string received;
	std::thread server([&] {
		int fd = accept(listener, nullptr, nullptr);
		received = readAll(fd);
		close(fd);
	});
	RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "out.sock"}, t.project(""));
	server.join();
	close(listener);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(received == t.patched);
}

// --- names at the system's limit ---

TEST(OutputSafety, OutNamesUpToTheLongestAllowedWork)
{
	Tree t;
	// 255 bytes is the usual limit for one name on Linux file systems. At that length, a temporary
	// name made by adding to the output's name would be too long to create.
	for (size_t length : {size_t(247), size_t(248), size_t(255)}) {
		std::string name(length, 'n');
		RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", name}, t.project(""));
		EXPECT_EQ(r.status, 0) << length << ": " << r.err;
		EXPECT_TRUE(readFile(t.project(name)) == t.patched) << length;
		// Removed so that each length starts again from the five entries that the next check
		// counts.
		std::filesystem::remove(t.project(name));
		EXPECT_EQ(listDir(t.project("")).size(), 5u) << "a temporary file was left";
	}
}

// --- standard output that cannot be written ---

TEST(OutputSafety, FullStandardOutputIsAFailure)
{
	Tree t;
	RunResult r = runWithStdout(ROMQUARRY, {}, t.project(""), STDOUT_FULL);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to write standard output\n  No space left on device\n");
	// Only the message on standard output failed, after the patch was written, so status 1 does
	// not mean that the patch is missing.
	EXPECT_EQ(readFile(t.project("baserom.ips")), t.expectedPatch()) << "the patch is complete and stays";
	r = runWithStdout(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, t.project(""), STDOUT_FULL);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "failed to write standard output\n  No space left on device\n");
	EXPECT_TRUE(readFile(t.project("out.gba")) == t.patched);
	// With these options the text on standard output is all the user asked for, so losing it must
	// show in the status too.
	for (const auto& args : {std::vector<std::string>{"-h"}, std::vector<std::string>{"--version"}}) {
		EXPECT_EQ(runWithStdout(ROMQUARRY, args, t.project(""), STDOUT_FULL).status, 1);
		EXPECT_EQ(runWithStdout(ROMSPLICE, args, t.project(""), STDOUT_FULL).status, 1);
	}
}

TEST(OutputSafety, BannerComesBeforeTheErrorInOnePipe)
{
	ScratchDir empty;
	// Both streams share one pipe, so r.out keeps the order of the writes. A banner still held in
	// a buffer when the error is written would come out after it.
	RunResult r = runWithStdout(ROMQUARRY, {}, empty.path, STDOUT_PIPE_WITH_STDERR);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, QUARRY_SPLASH + "unable to open \"baserom.gba\" for reading\n  No such file or directory\n"
	                                 "  run romquarry in the project root, which holds baserom.gba and ld_script.txt\n");
	// Three operands get past the argument checks; the first name is the first file that fails to
	// open.
	r = runWithStdout(ROMSPLICE, {"a", "b", "c"}, empty.path, STDOUT_PIPE_WITH_STDERR);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, SPLICE_SPLASH + "failed to open file \"a\" for reading\n  No such file or directory\n");
}

} // namespace
