// Runs interrupted at random moments, by a signal or by an input that
// shrinks under them, leave the output either as it was or complete, never
// anything in between, and (but for SIGKILL) no temporary file.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct Job {
	std::string program;
	std::vector<std::string> args;
	std::string output; // the file the job writes, in the job's directory
	std::string before; // what it holds before each run
	std::string after;  // what a complete run leaves there
	// A second file the job writes, or "": replaced together with the first
	// or not at all. What a complete run leaves there is found by timeRun.
	std::string second = "";
	std::string secondBefore = "";
	std::string secondAfter = "";
};

void resetOutputs(const Job& job, const ScratchDir& dir)
{
	writeFile(dir / job.output, job.before);
	if (!job.second.empty())
		writeFile(dir / job.second, job.secondBefore);
}

// How long an uninterrupted run takes; checks that it leaves `after`.
std::chrono::microseconds timeRun(Job& job, const ScratchDir& dir)
{
	resetOutputs(job, dir);
	auto start = std::chrono::steady_clock::now();
	RunResult whole = run(job.program, job.args, dir.path);
	auto took = std::chrono::steady_clock::now() - start;
	EXPECT_EQ(whole.status, 0) << whole.err;
	EXPECT_TRUE(readFile(dir / job.output) == job.after);
	if (!job.second.empty())
		job.secondAfter = readFile(dir / job.second);
	return std::chrono::duration_cast<std::chrono::microseconds>(took);
}

// New files in the directory: temporary files, which must be named as the
// README says (".NAME.XXXXXX" beside the output); removed here.
int strayFiles(const Job& job, const ScratchDir& dir, const std::vector<std::string>& files)
{
	int stray = 0;
	for (const std::string& name : listDir(dir.path)) {
		if (std::find(files.begin(), files.end(), name) != files.end())
			continue;
		std::string prefix = "." + job.output + ".", secondPrefix = "." + job.second + ".";
		bool ofFirst = name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 6;
		bool ofSecond = !job.second.empty() && name.rfind(secondPrefix, 0) == 0 && name.size() == secondPrefix.size() + 6;
		EXPECT_TRUE(ofFirst || ofSecond) << name;
		std::remove((dir / name).c_str());
		stray++;
	}
	return stray;
}

// Sends `sig` at random moments within the time an uninterrupted run takes.
// Only SIGKILL may leave a temporary file; every other signal must end the
// run by that signal unless the run was done already.
void signalRepeatedly(Job job, const ScratchDir& dir, int sig, int trials)
{
	auto took = timeRun(job, dir);
	std::vector<std::string> files = listDir(dir.path);
	std::mt19937 random(unsigned(sig) * 7 + 3);
	int sawOld = 0, sawNew = 0;
	resetOutputs(job, dir);
	// Under load the runs may take longer or shorter than the one timed:
	// past the trials asked for, up to 20 more stretch the delays (while no
	// run was seen to finish) or shrink them (while none was seen to stop).
	const int extra = 20;
	double scale = 1;
	for (int i = 0; i < trials || ((sawOld == 0 || sawNew == 0) && i < trials + extra); i++) {
		if (i >= trials)
			scale = sawNew == 0 ? scale * 2 : scale / 2;
		auto delay = std::chrono::microseconds(int64_t(double(took.count()) * double(random() % 1200) / 1000 * scale));
		int pid = spawnQuietly(job.program, job.args, dir.path);
		std::this_thread::sleep_for(delay);
		kill(pid, sig);
		int status = 0;
		waitpid(pid, &status, 0);
		EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
			<< "trial " << i << ": status " << status;
		std::string now = readFile(dir / job.output);
		ASSERT_TRUE(now == job.before || now == job.after) << "trial " << i << " left " << now.size() << " bytes";
		if (!job.second.empty()) {
			// SIGKILL alone may come between the two renames, which put the
			// second in place first.
			std::string second = readFile(dir / job.second);
			bool killedBetween = sig == SIGKILL && now == job.before && second == job.secondAfter;
			ASSERT_TRUE(second == (now == job.before ? job.secondBefore : job.secondAfter) || killedBetween)
				<< "trial " << i << ": one output replaced, the other not";
		}
		if (now == job.before) {
			sawOld++;
		} else {
			sawNew++;
			resetOutputs(job, dir);
		}
		int stray = strayFiles(job, dir, files);
		if (sig != SIGKILL) {
			ASSERT_EQ(stray, 0) << "trial " << i;
		}
	}
	// Both outcomes happen, or the signals did not land inside the runs.
	EXPECT_GT(sawOld, 0);
	EXPECT_GT(sawNew, 0);
}

Job spliceJob(const ScratchDir& dir)
{
	const uint64_t size = 16 << 20;
	std::string rom = romBytes(size);
	std::string patch = "PATCH";
	std::string after = rom;
	for (uint32_t offset = 0; offset < 0xFF0000; offset += 0x10000) {
		std::string data(0x100, char(offset >> 16));
		patch += recordHeader(offset, 0x100) + data;
		after.replace(offset, data.size(), data);
	}
	writeFile(dir / "rom.gba", rom);
	writeFile(dir / "p.ips", patch + "EOF");
	return Job{ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, "out.gba", std::string(size, 'o'), after};
}

Job quarryJob(const ScratchDir& dir)
{
	std::string rom = romBytes(16 << 20);
	writeFile(dir / "baserom.gba", rom);
	std::string script;
	std::vector<Span> records;
	for (int file = 0; file < 40; file++) {
		std::string source;
		for (int k = 0; k < 500; k++) {
			uint32_t offset = uint32_t(file * 500 + k + 1) * 0x300;
			source += "\t.incbin \"baserom.gba\", " + std::to_string(offset) + ", 0x200\n";
			records.push_back({offset, 0x200});
		}
		writeFile(dir / ("data/s" + std::to_string(file) + ".s"), source);
		script += "\tdata/s" + std::to_string(file) + ".o(.rodata);\n";
	}
	writeFile(dir / "ld_script.txt", script);
	return Job{ROMQUARRY, {}, "baserom.ips", "old patch", makePatch(records, rom)};
}

struct SignalCase {
	const char* name;
	int sig;
	int trials;
};

class InterruptTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptTest, RomspliceLeavesOutOldOrNew)
{
	ScratchDir dir;
	signalRepeatedly(spliceJob(dir), dir, GetParam().sig, GetParam().trials);
}

TEST_P(InterruptTest, RomquarryLeavesBaseromIpsOldOrNew)
{
	ScratchDir dir;
	signalRepeatedly(quarryJob(dir), dir, GetParam().sig, GetParam().trials);
}

TEST_P(InterruptTest, RomquarryReplacesBothOutputsOrNeither)
{
	ScratchDir dir;
	Job job = quarryJob(dir);
	job.args = {"--MD", "deps.d"};
	job.second = "deps.d";
	job.secondBefore = "old deps";
	signalRepeatedly(job, dir, GetParam().sig, GetParam().trials);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest,
                         ::testing::Values(SignalCase{"Kill", SIGKILL, 100}, SignalCase{"Int", SIGINT, 100},
                                           SignalCase{"Term", SIGTERM, 100}, SignalCase{"Hup", SIGHUP, 30},
                                           SignalCase{"Quit", SIGQUIT, 30}, SignalCase{"Usr1", SIGUSR1, 20},
                                           SignalCase{"Usr2", SIGUSR2, 20}, SignalCase{"Alrm", SIGALRM, 20},
                                           SignalCase{"Xfsz", SIGXFSZ, 20}, SignalCase{"Abrt", SIGABRT, 20},
                                           SignalCase{"Rtmin", SIGRTMIN + 2, 20}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Cuts `input` down to `keep` bytes at random moments of the job's runs,
// then puts it back. A run that meets the cut fails with `message` (or, if
// it looked at the input's length after the cut, with `early`) as its first
// line, followed by context lines, and leaves the old output; one that does
// not is complete. At least `trials` runs,
// and more (up to ten times as many) until three have met the cut midway.
void shrinkRepeatedly(Job job, const ScratchDir& dir, const std::string& input, uint64_t keep,
                      const std::string& message, const std::string& early, int trials)
{
	auto took = timeRun(job, dir);
	std::string whole = readFile(dir / input);
	std::vector<std::string> files = listDir(dir.path);
	std::mt19937 random(17);
	int failed = 0;
	for (int i = 0; i < trials || (failed < 3 && i < 10 * trials); i++) {
		writeFile(dir / job.output, job.before);
		auto delay = took * (random() % 1000) / 1000;
		std::thread cut([&] {
			std::this_thread::sleep_for(delay);
			EXPECT_EQ(truncate((dir / input).c_str(), off_t(keep)), 0);
		});
		RunResult r = run(job.program, job.args, dir.path);
		cut.join();
		std::string now = readFile(dir / job.output);
		ASSERT_TRUE(r.status == 0 || r.status == 1) << "trial " << i << ": status " << r.status;
		if (r.status == 1) {
			std::string first = firstLine(r.err);
			EXPECT_TRUE(first == message || first == early) << r.err;
			EXPECT_TRUE(restIsContext(r.err)) << r.err;
			EXPECT_TRUE(now == job.before);
			failed += first == message;
		} else {
			EXPECT_TRUE(now == job.after) << "trial " << i;
		}
		EXPECT_EQ(strayFiles(job, dir, files), 0) << "trial " << i;
		int fd = open((dir / input).c_str(), O_WRONLY);
		ASSERT_EQ(pwrite(fd, whole.data() + keep, whole.size() - keep, off_t(keep)), ssize_t(whole.size() - keep));
		close(fd);
	}
	EXPECT_GT(failed, 0) << "no cut landed inside a run";
}

TEST(ShrinkingInput, BaseRomCutDuringARun)
{
	ScratchDir dir;
	shrinkRepeatedly(quarryJob(dir), dir, "baserom.gba", 1 << 20, "read\n", "read\n", 40);
}

TEST(ShrinkingInput, RomCutDuringARun)
{
	// Copied by the kernel or streamed a window at a time, the image is read
	// over the whole run, so cuts land inside it in either build.
	ScratchDir dir;
	shrinkRepeatedly(spliceJob(dir), dir, "rom.gba", 8 << 20, "read ROM\n", "segment extends past end of ROM\n", 40);
}

// Holds a run at a FIFO until `pause` returns, then feeds it `rest` and
// closes the FIFO.
RunResult runPausedAtFifo(const Job& job, const ScratchDir& dir, const std::string& fifo, const std::string& first,
                          const std::string& rest, const std::function<void()>& pause)
{
	EXPECT_EQ(mkfifo((dir / fifo).c_str(), 0600), 0);
	RunResult r;
	std::thread program([&] { r = run(job.program, job.args, dir.path); });
	int fd = open((dir / fifo).c_str(), O_WRONLY);
	EXPECT_EQ(write(fd, first.data(), first.size()), ssize_t(first.size()));
	// Wait until the program has taken all of it, then a little longer.
	int unread = 1;
	while (unread > 0 && ioctl(fd, FIONREAD, &unread) == 0)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	pause();
	EXPECT_EQ(write(fd, rest.data(), rest.size()), ssize_t(rest.size()));
	close(fd);
	program.join();
	return r;
}

TEST(ShrinkingInput, RomCutAfterItWasMeasured)
{
	// The patch comes through a FIFO: ROM is measured after its header and
	// cut before its trailer.
	ScratchDir dir;
	Job job = spliceJob(dir);
	std::string patch = readFile(dir / "p.ips");
	std::filesystem::remove(dir / "p.ips");
	writeFile(dir / job.output, job.before);
	RunResult r = runPausedAtFifo(job, dir, "p.ips", patch.substr(0, patch.size() - 3), "EOF",
	                              [&] { EXPECT_EQ(truncate((dir / "rom.gba").c_str(), 8 << 20), 0); });
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "read ROM\n  the ROM has fewer bytes than when romsplice began: did another program shorten it?\n");
	EXPECT_TRUE(readFile(dir / job.output) == job.before);
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"out.gba", "p.ips", "rom.gba"}));
}

TEST(ShrinkingInput, BaseRomCutDuringTheScan)
{
	// A source that is a FIFO holds the scan; baserom.gba is cut meanwhile.
	ScratchDir dir;
	Job job = quarryJob(dir);
	std::filesystem::remove(dir / "data/s39.s");
	writeFile(dir / job.output, job.before);
	std::vector<std::string> files = listDir(dir.path);
	RunResult r = runPausedAtFifo(job, dir, "data/s39.s", "@ held here\n", "",
	                              [&] { EXPECT_EQ(truncate((dir / "baserom.gba").c_str(), 1 << 20), 0); });
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "read\n  baserom.gba has 0x100000 bytes now, 0x1000000 when romquarry began: it shrank while it was read\n");
	EXPECT_EQ(readFile(dir / job.output), job.before);
	EXPECT_EQ(listDir(dir.path), files);
}

} // namespace
