// Writing an output: a regular file, a link or a new name is replaced
// through a hidden file that only the complete output is renamed from; a
// FIFO, a device or one of the process's descriptors is written as it is;
// system files are refused; a failed or abandoned output leaves the old file
// and nothing else; the signal mask is the caller's again once every output
// is put in place or given up.
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "common/output_file.h"
#include "support.h"

namespace {

// An output planned under `path`, which it keeps: OutputFile holds the
// path as given.
struct Output {
	explicit Output(const std::string& name) : path(name) { planned = planOutput(file, path.c_str()); }
	std::string path;
	bool planned;
	OutputFile file;
};

std::unique_ptr<Output> planned(const std::string& path)
{
	std::unique_ptr<Output> out(new Output(path));
	EXPECT_TRUE(out->planned) << path;
	return out;
}

bool writeAll(OutputFile& out, const std::string& bytes)
{
	return fwrite(bytes.data(), 1, bytes.size(), out.stream) == bytes.size();
}

// An output planned under `path` and opened, with `bytes` written to it;
// its stream is null where it could not be opened.
std::unique_ptr<Output> opened(const std::string& path, const std::string& bytes)
{
	std::unique_ptr<Output> out = planned(path);
	EXPECT_TRUE(openOutput(out->file)) << path;
	if (out->file.stream) {
		EXPECT_TRUE(writeAll(out->file, bytes)) << path;
	}
	return out;
}

// Plans, opens, writes and commits one output; the index commitOutputs gave.
size_t writeOutput(const std::string& path, const std::string& bytes)
{
	std::unique_ptr<Output> out = opened(path, bytes);
	if (!out->file.stream)
		return SIZE_MAX;
	OutputFile* all[] = {&out->file};
	return commitOutputs(all, 1);
}

// The signals blocked now, one digit a signal.
std::string currentMask()
{
	sigset_t mask;
	sigprocmask(SIG_SETMASK, nullptr, &mask);
	std::string held;
	for (int sig = 1; sig < NSIG; sig++)
		held += sigismember(&mask, sig) == 1 ? '1' : '0';
	return held;
}

// The test runs with no signal blocked, so that holding them shows, and
// puts back the mask it was started with.
struct EmptyMask {
	EmptyMask()
	{
		sigset_t none;
		sigemptyset(&none);
		sigprocmask(SIG_SETMASK, &none, &saved);
	}
	~EmptyMask() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
	sigset_t saved;
};

mode_t modeOf(const std::string& path)
{
	struct stat st;
	EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
	return st.st_mode;
}

TEST(OutputFile, PlanFindsWhatTheNameIs)
{
	ScratchDir dir;
	std::unique_ptr<Output> file = planned(dir / "out.ips");
	EXPECT_EQ(file->file.descriptor, -1);
	EXPECT_FALSE(file->file.systemEntry);
	EXPECT_FALSE(plannedOnStandardOutput(file->file));
	std::unique_ptr<Output> out = planned("/dev/stdout");
	EXPECT_EQ(out->file.descriptor, 1);
	EXPECT_TRUE(plannedOnStandardOutput(out->file));
	std::unique_ptr<Output> device = planned("/dev/null");
	EXPECT_EQ(device->file.descriptor, -1);
	EXPECT_TRUE(device->file.systemEntry);
	// A descriptor open for reading only is refused at once.
	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	OutputFile reader;
	EXPECT_FALSE(planOutput(reader, ("/dev/fd/" + std::to_string(ends[0])).c_str()));
	close(ends[0]);
	close(ends[1]);
}

TEST(OutputFile, ReplacementIsHiddenUntilCommitted)
{
	ScratchDir dir;
	writeFile(dir / "out.ips", "old");
	ASSERT_EQ(chmod((dir / "out.ips").c_str(), 0640), 0);
	std::unique_ptr<Output> out = opened(dir / "out.ips", "new bytes");
	ASSERT_NE(out->file.stream, nullptr);
	EXPECT_EQ(out->file.kind, OUTPUT_REPLACED);
	fflush(out->file.stream);
	// Meanwhile a reader sees the old file, and beside it the hidden one,
	// which no one but its owner may read.
	std::vector<std::string> names = listDir(dir.path);
	ASSERT_EQ(names.size(), 2u);
	EXPECT_EQ(names[0].substr(0, 9), ".out.ips.");
	EXPECT_EQ(names[0].size(), 15u);
	EXPECT_EQ(modeOf(dir / names[0]) & 07777, 0600u);
	EXPECT_EQ(readFile(dir / "out.ips"), "old");
	OutputFile* all[] = {&out->file};
	EXPECT_EQ(commitOutputs(all, 1), 1u);
	EXPECT_EQ(readFile(dir / "out.ips"), "new bytes");
	EXPECT_EQ(modeOf(dir / "out.ips") & 07777, 0640u) << "the old file's mode";
	EXPECT_EQ(listDir(dir.path), std::vector<std::string>{"out.ips"});
}

TEST(OutputFile, NewFileGetsTheModeOfTheUmask)
{
	ScratchDir dir;
	mode_t previous = umask(027);
	EXPECT_EQ(writeOutput(dir / "new.ips", "bytes"), 1u);
	umask(previous);
	EXPECT_EQ(readFile(dir / "new.ips"), "bytes");
	EXPECT_EQ(modeOf(dir / "new.ips") & 07777, 0640u);
}

TEST(OutputFile, LinkIsReplacedAndWhatItNamedStays)
{
	ScratchDir dir;
	writeFile(dir / "target", "keep me");
	for (const std::string& target : {dir / "target", std::string("target"), std::string("/nonexistent/x")}) {
		std::filesystem::remove(dir / "out.ips");
		ASSERT_EQ(symlink(target.c_str(), (dir / "out.ips").c_str()), 0);
		EXPECT_EQ(writeOutput(dir / "out.ips", "new"), 1u) << target;
		EXPECT_TRUE(S_ISREG(modeOf(dir / "out.ips"))) << target;
		EXPECT_EQ(readFile(dir / "out.ips"), "new");
		EXPECT_EQ(readFile(dir / "target"), "keep me");
	}
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"out.ips", "target"}));
}

TEST(OutputFile, AbandonedReplacementLeavesTheOldFile)
{
	ScratchDir dir;
	writeFile(dir / "out.ips", "old");
	EmptyMask empty;
	std::string mask = currentMask();
	std::unique_ptr<Output> out = opened(dir / "out.ips", "new");
	ASSERT_NE(out->file.stream, nullptr);
	EXPECT_NE(currentMask(), mask) << "held while the replacement exists";
	abandonOutput(out->file);
	EXPECT_EQ(currentMask(), mask);
	EXPECT_EQ(readFile(dir / "out.ips"), "old");
	EXPECT_EQ(listDir(dir.path), std::vector<std::string>{"out.ips"});
}

TEST(OutputFile, WhatCannotBeReplacedIsRefusedAndNothingIsLeft)
{
	ScratchDir dir;
	std::filesystem::create_directory(dir / "adir");
	EmptyMask empty;
	std::string mask = currentMask();
	for (const std::string& path : {dir / "adir", dir / "adir/", dir / "nodir/out.ips", std::string("/proc/self/status"),
	                                std::string("/dev/nonexistent-romtools-test")}) {
		std::unique_ptr<Output> out(new Output(path));
		bool wasOpened = openOutput(out->file);
		EXPECT_FALSE(wasOpened) << path;
		if (wasOpened)
			abandonOutput(out->file);
		EXPECT_EQ(out->file.stream, nullptr) << path;
		EXPECT_EQ(currentMask(), mask) << path;
	}
	EXPECT_EQ(listDir(dir.path), std::vector<std::string>{"adir"});
	EXPECT_TRUE(listDir(dir / "adir").empty());
}

TEST(OutputFile, FifoAndDescriptorAreWrittenAsTheyAre)
{
	ScratchDir dir;
	ASSERT_EQ(mkfifo((dir / "out.fifo").c_str(), 0600), 0);
	int reader = open((dir / "out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(reader, 0);
	std::unique_ptr<Output> fifo = opened(dir / "out.fifo", "to the fifo");
	ASSERT_NE(fifo->file.stream, nullptr);
	EXPECT_EQ(fifo->file.kind, OUTPUT_DIRECT);

	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	std::unique_ptr<Output> piped = opened("/dev/fd/" + std::to_string(ends[1]), "to the pipe");
	ASSERT_NE(piped->file.stream, nullptr);
	EXPECT_EQ(piped->file.kind, OUTPUT_DESCRIPTOR);

	OutputFile* all[] = {&piped->file, &fifo->file};
	EXPECT_EQ(commitOutputs(all, 2), 2u);
	char bytes[64];
	EXPECT_EQ(read(reader, bytes, sizeof bytes), 11);
	EXPECT_EQ(std::string(bytes, 11), "to the fifo");
	EXPECT_EQ(read(ends[0], bytes, sizeof bytes), 11);
	EXPECT_EQ(std::string(bytes, 11), "to the pipe");
	// The descriptor was written through a copy: it is still open.
	EXPECT_EQ(write(ends[1], "x", 1), 1);
	EXPECT_EQ(listDir(dir.path), std::vector<std::string>{"out.fifo"});
	close(reader);
	close(ends[0]);
	close(ends[1]);
}

// One output that cannot be written gives up every replacement of the run:
// each old file stays, no hidden file is left, the mask is the caller's.
TEST(OutputFile, FailedCommitGivesUpEveryReplacement)
{
	ScratchDir dir;
	writeFile(dir / "a.ips", "old a");
	EmptyMask empty;
	std::string mask = currentMask();
	std::unique_ptr<Output> a = opened(dir / "a.ips", "new a");
	std::unique_ptr<Output> b = opened(dir / "b.d", "new b");
	std::unique_ptr<Output> full = opened("/dev/full", "nowhere"); // buffered: fails when flushed
	ASSERT_TRUE(a->file.stream && b->file.stream && full->file.stream);
	EXPECT_EQ(full->file.kind, OUTPUT_DIRECT);
	OutputFile* all[] = {&full->file, &b->file, &a->file};
	EXPECT_EQ(commitOutputs(all, 3), 0u);
	EXPECT_EQ(errno, ENOSPC);
	EXPECT_EQ(readFile(dir / "a.ips"), "old a");
	EXPECT_EQ(listDir(dir.path), std::vector<std::string>{"a.ips"});
	EXPECT_EQ(currentMask(), mask);
}

TEST(OutputFile, CommitsInOrderAndGivesTheMaskBack)
{
	ScratchDir dir;
	EmptyMask empty;
	std::string mask = currentMask();
	std::vector<std::unique_ptr<Output>> outs;
	for (const char* name : {"baserom.ips", "deps.d", "report.txt"}) {
		outs.push_back(opened(dir / name, name));
		ASSERT_NE(outs.back()->file.stream, nullptr);
	}
	OutputFile* all[] = {&outs[2]->file, &outs[1]->file, &outs[0]->file};
	EXPECT_EQ(commitOutputs(all, 3), 3u);
	EXPECT_EQ(currentMask(), mask);
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"baserom.ips", "deps.d", "report.txt"}));
	for (const char* name : {"baserom.ips", "deps.d", "report.txt"})
		EXPECT_EQ(readFile(dir / name), name);
}

} // namespace
