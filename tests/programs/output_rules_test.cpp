// What an attacker or a careless user tries at the outputs: descriptor names
// spelled another way, entries of /dev and /proc, descriptors that are not
// open, outputs that name an input or each other, the temporary file's
// permissions, broken pipes, a directory swapped during the run, a ROM that
// is not a regular file.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "scratch_project.h"
#include "support.h"
#include "texts.h"

namespace {

// The tests run romsplice and romquarry on a small complete project and check three things
// together: the status, the exact message, and what the directory holds afterwards. Most take a
// listing or write an "old patch" first and compare at the end, so a leftover temporary file or a
// touched output shows up. Tests that need a /dev of their own run the program through unshare,
// and skip where that is not possible. Tests with FIFOs or swapped directories use a second thread
// beside the run, which has to be joined before the results are read. This constant is the whole
// dependency file for that project; its last line, a target without prerequisites, keeps make
// going when data/t.s is deleted.
const std::string RULE = "baserom.ips: ld_script.txt baserom.gba \\\n data/t.s\n\ndata/t.s:\n";

using Job = SpliceJob;

// --- descriptor names, in a private mount namespace over a stand-in /dev ---

// The command that runs `program` with the stand-in `dev` bound over /dev.
std::vector<std::string> inPrivateDev(const std::string& dev, const std::string& program,
                                      const std::vector<std::string>& args)
{
	// The new user namespace maps the caller to root, which is what permits the mount without
	// privileges, and the mount namespace keeps it invisible outside. For the shell, "sh" is $0
	// and `dev` is $1; after the shift "$@" is the program with its arguments, unsplit. exec makes
	// the program's status the command's status.
	std::vector<std::string> command{"--user", "--map-root-user", "--mount", "/bin/sh", "-c",
	                                 "d=$1; shift; mount --bind \"$d\" /dev && exec \"$@\"", "sh", dev, program};
	command.insert(command.end(), args.begin(), args.end());
	return command;
}

const char UNSHARE[] = "/usr/bin/unshare";

// A directory that plays /dev for one test, with the usual links and one regular file. The test
// reads it under its scratch path while the program sees the same directory as /dev.
struct PrivateDev {
	PrivateDev()
	{
		dev = root.path + "/dev";
		std::filesystem::create_directories(dev + "/shm");
		for (const char* name : {"stdin", "stdout", "stderr"}) {
			// The fourth letter tells the names apart: 'i' in stdin gives 0, 'o' in stdout gives
			// 1, and the 'e' of stderr falls through to 2.
			std::string target = std::string("/proc/self/fd/") + char('0' + (name[3] == 'i' ? 0 : name[3] == 'o' ? 1 : 2));
			EXPECT_EQ(symlink(target.c_str(), (dev + "/" + name).c_str()), 0);
		}
		EXPECT_EQ(symlink("/proc/self/fd", (dev + "/fd").c_str()), 0);
		writeFile(dev + "/regular", "keep");
		// Taken last, once every entry exists, since expectUntouched compares against it.
		before = listDir(dev);
	}
	// Why the tests cannot run here, or "".
	std::string unavailable()
	{
		if (access(UNSHARE, X_OK) != 0)
			return "unshare is not installed";
		// Tries the whole wrapper with a program that does nothing, so a system that forbids user
		// namespaces or the mount leads to a skip with the reason, not to a failure blamed on the
		// program under test.
		RunResult r = run(UNSHARE, inPrivateDev(dev, "/bin/true", {}));
		return r.status == 0 ? "" : "no private mount namespace can be made here: " + r.err;
	}
	// The listing finds entries added or removed, including a temporary file; the loop finds a
	// link replaced under its own name, which the listing cannot show.
	void expectUntouched()
	{
		EXPECT_EQ(listDir(dev), before);
		struct stat st;
		for (const char* name : {"stdin", "stdout", "stderr", "fd"}) {
			// lstat looks at the link itself; stat would follow it and report on the descriptor's
			// file.
			ASSERT_EQ(lstat((dev + "/" + name).c_str(), &st), 0) << name;
			EXPECT_TRUE(S_ISLNK(st.st_mode)) << name << " was replaced";
		}
		EXPECT_EQ(readFile(dev + "/regular"), "keep");
	}
	ScratchDir root;
	std::string dev;
	std::vector<std::string> before;
};

// All of these lead to descriptor 1, through extra slashes, "." and ".." or the fd links, but none
// is the plain "/dev/stdout", so comparing the name with a fixed string would not recognise them.
const char* const STDOUT_SPELLINGS[] = {"//dev/stdout", "/dev/./stdout", "/dev/../dev/stdout", "/dev//stdout",
                                        "/dev/fd/1", "//dev/fd/./1", "/proc/self/fd/1", "//proc/./self/fd/1",
                                        "/proc/self/../self/fd/1"};

TEST(DescriptorNames, HoweverSpelledTheyAreWrittenThrough)
{
	PrivateDev d;
	std::string why = d.unavailable();
	if (!why.empty())
		GTEST_SKIP() << why;
	Job j;
	for (const char* out : STDOUT_SPELLINGS) {
		RunResult r = runWithStdout(UNSHARE, inPrivateDev(d.dev, ROMSPLICE, {"rom.gba", "p.ips", out}), j.dir.path,
		                            STDOUT_PIPE);
		EXPECT_EQ(r.status, 0) << out << ": " << r.err;
		// Compared inside EXPECT_TRUE so that a mismatch prints the size and not the binary image.
		EXPECT_TRUE(r.out == j.patched) << out << ": " << r.out.size() << " bytes";
		// Standard output carries the data here, so the splash has to move to standard error; a
		// single byte of it in the pipe would spoil the image.
		EXPECT_EQ(r.err, SPLICE_SPLASH) << out;
		r = runWithStdout(UNSHARE, inPrivateDev(d.dev, ROMQUARRY, {"--MD", out}), j.dir.path, STDOUT_PIPE);
		EXPECT_EQ(r.status, 0) << out << ": " << r.err;
		EXPECT_EQ(r.out, RULE) << out;
		EXPECT_EQ(r.err, QUARRY_SPLASH + CREATED) << out;
		// Checked after each spelling, because writing by temporary file and rename would replace
		// the link and still report success.
		d.expectUntouched();
	}
}

TEST(DescriptorNames, OtherEntriesOfDevAreNeverReplaced)
{
	PrivateDev d;
	std::string why = d.unavailable();
	if (!why.empty())
		GTEST_SKIP() << why;
	Job j;
	// The last name shows why the path has to be followed and not shortened as text: /dev/fd is a
	// link to /proc/self/fd, so two steps up reach /proc and the name means /proc/self/new,
	// whereas shortening the text gives /self/new.
	for (const char* out : {"/dev/new", "//dev/./regular", "/dev/fd/../../self/new"}) {
		RunResult r = run(UNSHARE, inPrivateDev(d.dev, ROMSPLICE, {"rom.gba", "p.ips", out}), j.dir.path);
		EXPECT_EQ(r.status, 1) << out;
		EXPECT_EQ(r.err, std::string("failed to open file \"") + out + "\" for writing\n");
		r = run(UNSHARE, inPrivateDev(d.dev, ROMQUARRY, {"--MD", out}), j.dir.path);
		EXPECT_EQ(r.status, 1) << out;
		EXPECT_EQ(r.err, std::string("unable to open file \"") + out + "\" for writing\n");
		d.expectUntouched();
	}
	// The refused dependency file must hold back the patch too, though the patch itself had no
	// problem.
	EXPECT_FALSE(fileExists(j.dir / "baserom.ips"));
	// A subdirectory of /dev is an ordinary directory.
	RunResult r = run(UNSHARE, inPrivateDev(d.dev, ROMSPLICE, {"rom.gba", "p.ips", "/dev/shm/out.gba"}), j.dir.path);
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(readFile(d.dev + "/shm/out.gba") == j.patched);
}

// These runs use the real /proc. A process may write its own comm, so that refusal has to come
// from the program and not from the kernel's permissions.
TEST(SystemEntries, ProcIsNeverWritten)
{
	Job j;
	for (const char* out : {"/proc/self/comm", "/proc/self/new", "/proc/sys/kernel/hostname"}) {
		RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", out}, j.dir.path);
		EXPECT_EQ(r.status, 1) << out;
		EXPECT_EQ(r.err, std::string("failed to open file \"") + out + "\" for writing\n");
		r = run(ROMQUARRY, {"--MD", out}, j.dir.path);
		EXPECT_EQ(r.status, 1) << out;
		EXPECT_EQ(r.err, std::string("unable to open file \"") + out + "\" for writing\n");
	}
	EXPECT_FALSE(fileExists(j.dir / "baserom.ips"));
	// A device in /dev is written directly.
	EXPECT_EQ(run(ROMSPLICE, {"rom.gba", "p.ips", "/dev/null"}, j.dir.path).status, 0);
	EXPECT_EQ(run(ROMQUARRY, {"--MD", "//dev/null"}, j.dir.path).status, 0);
}

TEST(DescriptorNames, OneNotOpenIsRefusedBeforeAnyFileIsOpened)
{
	// Nothing of the run is here: the first message is about the output.
	ScratchDir empty;
	// The test relies on 250 being a descriptor that the child does not inherit. An empty
	// directory has no script, ROM or patch, so a program that opened its inputs first would
	// complain about one of those instead.
	for (const char* out : {"/dev/fd/250", "/proc/self/fd/250", "//dev/fd/250"}) {
		RunResult r = run(ROMQUARRY, {"--MD", out}, empty.path);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, std::string("unable to open file \"") + out + "\" for writing\n");
		r = run(ROMSPLICE, {"rom.gba", "p.ips", out}, empty.path);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, std::string("failed to open file \"") + out + "\" for writing\n");
	}
	EXPECT_TRUE(listDir(empty.path).empty());
	// Where the project is complete, the rule never lands in the patch.
	Job j;
	RunResult r = run(ROMQUARRY, {"--MD", "/dev/fd/250"}, j.dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_FALSE(fileExists(j.dir / "baserom.ips"));
}

// --- outputs that name the run's own files ---

TEST(RunFiles, AnOutputNamingAnInputOrAnotherOutputIsRefused)
{
	Job j;
	// A second name for the same file: no comparison of paths can find it, only one of the files'
	// identity.
	std::filesystem::create_hard_link(j.dir / "ld_script.txt", j.dir / "hard.txt");
	writeFile(j.dir / "baserom.ips", "old patch");
	std::vector<std::string> files = listDir(j.dir.path);
	// Both texts begin with the quote that closes the file name, since the expected message is put
	// together as the opening words, the name and then one of these.
	const std::string READ = "\": it is read by this run\n"
	                         "  writing it would replace what the run reads: name another file\n",
	                  WRITTEN = "\": it is written by this run already\n"
	                            "  two outputs of the run would be one file: name another file\n";
	for (const auto& c : {std::pair<std::string, std::string>{"ld_script.txt", READ}, {"./ld_script.txt", READ},
	                      {"hard.txt", READ}, {"baserom.gba", READ}, {"data/t.s", READ}, {"data/../data/t.s", READ},
	                      {j.dir / "data/t.s", READ}, {"baserom.ips", WRITTEN}, {"./baserom.ips", WRITTEN}}) {
		RunResult r = run(ROMQUARRY, {"--MD", c.first}, j.dir.path);
		EXPECT_EQ(r.status, 1) << c.first;
		EXPECT_EQ(r.err, "unable to write \"" + c.first + c.second) << c.first;
	}
	// The reports and the map are outputs like the others.
	for (const auto& c : {std::vector<std::string>{"--report", "data/t.s"}, {"--map", "./baserom.ips"},
	                      {"--MD", "deps.d", "--report-json", "deps.d"}, {"--report", "-", "--map", "/dev/stdout"}}) {
		// The last two cases clash between two options: deps.d does not exist yet when it is named
		// twice, and "-" and "/dev/stdout" both mean standard output.
		RunResult r = runWithStdout(ROMQUARRY, c, j.dir.path, STDOUT_PIPE);
		EXPECT_EQ(r.status, 1) << c[1];
		EXPECT_NE(r.err.find("unable to write \""), std::string::npos) << r.err;
	}
	// Standard output that is an input.
	RunResult r = runWithStdout(ROMQUARRY, {"--MD", "/dev/stdout"}, j.dir.path, STDOUT_APPEND, j.dir / "ld_script.txt");
	EXPECT_EQ(r.status, 1);
	// Standard output is ld_script.txt itself here, opened for appending, so the splash must go to
	// standard error; printed as usual it would be added to the script that the next check reads.
	EXPECT_EQ(r.err, QUARRY_SPLASH + "unable to write \"/dev/stdout" + READ);
	EXPECT_EQ(readFile(j.dir / "ld_script.txt"), "\tdata/t.o(.rodata);\n");
	EXPECT_EQ(readFile(j.dir / "baserom.gba"), j.rom);
	EXPECT_EQ(readFile(j.dir / "data/t.s"), ".incbin \"baserom.gba\", 0x10, 4\n");
	EXPECT_EQ(readFile(j.dir / "baserom.ips"), "old patch");
	// The listing was taken after the setup, so this covers all refused runs above: no deps.d, no
	// report, no temporary file.
	EXPECT_EQ(listDir(j.dir.path), files);
	// A link to an input is replaced, not written through: that is allowed.
	ASSERT_EQ(symlink("ld_script.txt", (j.dir / "link.d").c_str()), 0);
	EXPECT_EQ(run(ROMQUARRY, {"--MD", "link.d"}, j.dir.path).status, 0);
	EXPECT_EQ(readFile(j.dir / "ld_script.txt"), "\tdata/t.o(.rodata);\n");
}

// --- the temporary file ---

TEST(TemporaryFile, OnlyItsOwnerCanOpenItUntilItIsComplete)
{
	// The dependency file is a FIFO: the run waits there, with the patch
	// written to its temporary file, until a reader comes.
	Job j;
	// Opening a FIFO for writing blocks until someone opens it for reading, which holds the run at
	// a known point.
	ASSERT_EQ(mkfifo((j.dir / "deps.fifo").c_str(), 0600), 0);
	// The order matters: -1 stands for no earlier patch and has to come first, because each round
	// leaves a baserom.ips behind. The second round gives that file mode 0640 and expects the new
	// patch to keep it.
	for (int existing : {-1, 0640}) {
		if (existing >= 0) {
			writeFile(j.dir / "baserom.ips", "old patch");
			chmod((j.dir / "baserom.ips").c_str(), mode_t(existing));
		}
		// With an empty mask, inherited by the child, the 0600 found below can only be the
		// program's own choice, and a new patch ends with the full 0666.
		mode_t old = umask(0);
		RunResult r;
		// run returns when the program ends, and the program waits for this test to read the FIFO,
		// so it needs its own thread. `r` may be read only after the join.
		std::thread program([&] { r = run(ROMQUARRY, {"--MD", "deps.fifo"}, j.dir.path); });
		std::string temporary;
		// Up to 10000 looks with a millisecond between them, so a run that makes no temporary file
		// ends the wait after some ten seconds.
		for (int wait = 0; wait < 10000 && temporary.empty(); wait++) {
			for (const std::string& name : listDir(j.dir.path)) {
				// rfind with position 0 can match at the start only, so this asks whether the name
				// begins with the prefix.
				if (name.rfind(".baserom.ips.", 0) == 0)
					temporary = name;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		EXPECT_FALSE(temporary.empty()) << "no temporary file seen";
		if (!temporary.empty()) {
			EXPECT_EQ(fileMode(j.dir / temporary), 0600);
		}
		// Done even if no temporary file was seen: the program is released only by a reader, and
		// the join below would otherwise wait forever.
		int fd = open((j.dir / "deps.fifo").c_str(), O_RDONLY);
		char buffer[4096];
		// Reads until the program closes its end, so that its write is not cut short.
		while (read(fd, buffer, sizeof buffer) > 0) {
		}
		close(fd);
		program.join();
		umask(old);
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(readFile(j.dir / "baserom.ips"), j.expectedPatch());
		// A new patch gets 0666 under the empty mask; one that replaces a file takes over that
		// file's mode.
		EXPECT_EQ(fileMode(j.dir / "baserom.ips"), existing >= 0 ? existing : 0666);
	}
}

TEST(TemporaryFile, NoneLeftWhenTheDirectoryIsSwappedDuringARun)
{
	ScratchDir root;
	// A large image stretches each run, so that swaps fall between creating, writing and renaming
	// the output.
	std::string rom = romBytes(4 << 20), patched = rom;
	patched.replace(0x100, 4, "ABCD");
	writeFile(root / "rom.gba", rom);
	writeFile(root / "p.ips", "PATCH" + recordHeader(0x100, 4) + "ABCDEOF");
	std::filesystem::create_directory(root / "a");
	std::filesystem::create_directory(root / "b");
	// Also a trial of whether the file system supports the exchange. Since the two names trade
	// places in one step, "a" exists at every moment and a run never fails for want of the
	// directory.
	if (renameat2(AT_FDCWD, (root / "a").c_str(), AT_FDCWD, (root / "b").c_str(), RENAME_EXCHANGE) != 0)
		GTEST_SKIP() << "directories cannot be exchanged here";
	bool stop = false;
	// The names are made once: the thread allocates nothing while the test
	// forks.
	const std::string a = root / "a", b = root / "b";
	std::thread swapper([&] {
		// Relaxed order is enough: the flag carries no other data, and the join does the rest.
		while (!__atomic_load_n(&stop, __ATOMIC_RELAXED))
			renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
	});
	for (int i = 0; i < 100; i++) {
		RunResult r = run(ROMSPLICE, {"rom.gba", "p.ips", "a/out.gba"}, root.path);
		EXPECT_EQ(r.status, 0) << "run " << i << ": " << r.err;
	}
	__atomic_store_n(&stop, true, __ATOMIC_RELAXED);
	swapper.join();
	// A run may end in either directory, so both are searched. A name other than out.gba is a
	// temporary file left behind, and each out.gba has to be complete.
	for (const char* dir : {"a", "b"}) {
		for (const std::string& name : listDir(root / dir)) {
			EXPECT_EQ(name, "out.gba") << "left in " << dir;
			EXPECT_TRUE(readFile(root / (std::string(dir) + "/" + name)) == patched);
		}
	}
}

// --- broken pipes ---

TEST(BrokenPipe, IsAWriteFailureThatLeavesNothing)
{
	Job j;
	writeFile(j.dir / "baserom.ips", "old patch");
	std::vector<std::string> files = listDir(j.dir.path);
	RunResult r = runWithStdout(ROMQUARRY, {"--MD", "/dev/stdout"}, j.dir.path, STDOUT_BROKEN_PIPE);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, QUARRY_SPLASH + "unable to write file \"/dev/stdout\"\n  Broken pipe\n");
	// The dependency rule failed after the run had its patch ready, so the old patch can survive
	// only if the new one is put in place after that write.
	EXPECT_EQ(readFile(j.dir / "baserom.ips"), "old patch");
	r = runWithStdout(ROMSPLICE, {"rom.gba", "p.ips", "/dev/stdout"}, j.dir.path, STDOUT_BROKEN_PIPE);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, SPLICE_SPLASH + "failed to write file \"/dev/stdout\"\n  Broken pipe\n");
	EXPECT_EQ(listDir(j.dir.path), files);
	// Only the messages go there: the patch is complete, the run fails.
	r = runWithStdout(ROMQUARRY, {}, j.dir.path, STDOUT_BROKEN_PIPE);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "unable to write standard output\n  Broken pipe\n");
	EXPECT_EQ(readFile(j.dir / "baserom.ips"), j.expectedPatch());
}

TEST(FileSizeLimit, EndsTheRunBySignalWithNothingLeft)
{
	Job j;
	writeFile(j.dir / "big.gba", romBytes(1 << 20));
	writeFile(j.dir / "baserom.ips", "old patch");
	std::vector<std::string> files = listDir(j.dir.path);
	// The image of 1 MiB passes the limit of 0x10000 bytes (64 KiB), so the write raises SIGXFSZ.
	// The status is 128 plus the signal's number, as a shell reports it: the program ends by the
	// signal, but its temporary file has to be gone.
	RunResult r = runWithFileSizeSignal(ROMSPLICE, {"big.gba", "p.ips", "out.gba"}, j.dir.path, 0x10000);
	EXPECT_EQ(r.status, 128 + SIGXFSZ);
	// Eight bytes are too few for any record: "PATCH" takes five and a record's header five more.
	r = runWithFileSizeSignal(ROMQUARRY, {}, j.dir.path, 8);
	EXPECT_EQ(r.status, 128 + SIGXFSZ);
	EXPECT_EQ(readFile(j.dir / "baserom.ips"), "old patch");
	EXPECT_EQ(listDir(j.dir.path), files);
}

// --- a ROM that is not a regular file ---

TEST(RomNotARegularFile, AFifoIsReadToItsEnd)
{
	Job j;
	std::string rom = romBytes(3 << 20), patched = rom;
	patched.replace(0x10, 4, "ABCD");
	ASSERT_EQ(mkfifo((j.dir / "rom.fifo").c_str(), 0600), 0);
	signal(SIGPIPE, SIG_IGN); // should the program stop reading early
	// The FIFO needs both ends open at once, and run blocks until the program is done, so the ROM
	// is fed from a thread.
	std::thread writer([&] {
		int fd = open((j.dir / "rom.fifo").c_str(), O_WRONLY);
		// A FIFO takes only part of 3 MiB at a time, so the loop goes on from what was accepted; a
		// write error ends it, and the close gives the reader its end of file.
		for (size_t done = 0; done < rom.size();) {
			ssize_t n = write(fd, rom.data() + done, rom.size() - done);
			if (n <= 0)
				break;
			done += size_t(n);
		}
		close(fd);
	});
	RunResult r = run(ROMSPLICE, {"rom.fifo", "p.ips", "out.gba"}, j.dir.path);
	writer.join();
	EXPECT_EQ(r.status, 0) << r.err;
	// A FIFO has no size to ask for, so a complete image shows that the program read on to the end
	// of file.
	EXPECT_TRUE(readFile(j.dir / "out.gba") == patched);
}

TEST(RomNotARegularFile, ADeviceWithoutEndIsRefused)
{
	Job j;
	writeFile(j.dir / "out.gba", "old image");
	RunResult r = run(ROMSPLICE, {"/dev/zero", "p.ips", "out.gba"}, j.dir.path);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "\"/dev/zero\" is not a regular file and goes on past 512 MiB\n"
	                 "  romsplice reads at most 512 MiB from a pipe or a device: give it the ROM as a file\n");
	EXPECT_EQ(readFile(j.dir / "out.gba"), "old image");
	// The old image is kept and no temporary file joins it, although much had been read before the
	// refusal.
	EXPECT_EQ(listDir(j.dir.path), (std::vector<std::string>{"baserom.gba", "data", "ld_script.txt", "out.gba",
	                                                         "p.ips", "rom.gba"}));
}

// --- numbers ---

TEST(Numbers, BinaryLooksAreNotNumbers)
{
	// "0b1000" is a zero, passed over with the "b", then 1000, on every
	// C library.
	Job j;
	writeFile(j.dir / "data/t.s", ".incbin \"baserom.gba\", 0b1000, 4\n");
	RunResult r = run(ROMQUARRY, {}, j.dir.path);
	ASSERT_EQ(r.status, 0) << r.err;
	// The offset is decimal 1000, which is 0x3E8; read as a binary number it would have been 8,
	// and the patch would hold other bytes at another place.
	EXPECT_EQ(readFile(j.dir / "baserom.ips"), makePatch({{1000, 4}}, j.rom));
}

} // namespace
