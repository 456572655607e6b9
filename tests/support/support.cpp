/*
 * Supplies the tests with scratch files, child processes and the bytes they expect. ROM contents
 * follow from the offset alone, so a stretch can be made again without the whole image, and the
 * patch builders write records out byte by byte to compare with a program's output. The process
 * helpers fork, redirect the standard streams and exec; those that wait turn the child's end into
 * one status, with a death by signal shown as 128 plus its number.
 */
#include "support.h"

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

const char* const ROMQUARRY = ROMQUARRY_BINARY;
const char* const ROMSPLICE = ROMSPLICE_BINARY;

ScratchDir::ScratchDir()
{
	const char* tmp = getenv("TMPDIR");
	// mkdtemp() puts the real name over the X's, so it needs a buffer it may write to. An empty
	// TMPDIR counts as unset.
	std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/romtools-test-XXXXXX";
	if (!mkdtemp(&pattern[0]))
		ADD_FAILURE() << "mkdtemp failed";
	path = pattern;
}

ScratchDir::~ScratchDir()
{
	// With an error code remove_all() reports a failed removal there instead of throwing, which a
	// destructor must not do.
	std::error_code ignored;
	std::filesystem::remove_all(path, ignored);
}

InScratchDir::InScratchDir() : previous(std::filesystem::current_path())
{
	std::filesystem::current_path(dir.path);
}

// A destructor's body runs before its members are destroyed, so the process has left the directory
// by the time `dir` goes.
InScratchDir::~InScratchDir()
{
	std::filesystem::current_path(previous);
}

void writeFile(const std::string& path, const std::string& bytes)
{
	std::filesystem::path p(path);
	if (p.has_parent_path())
		std::filesystem::create_directories(p.parent_path());
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << bytes;
	if (!out.good())
		ADD_FAILURE() << "cannot write " << path;
}

std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	// A file that can't be opened reads as an empty string; fileExists() tells the two apart.
	bytes << in.rdbuf();
	return bytes.str();
}

bool fileExists(const std::string& path)
{
	// The link itself is looked at, not its target, so a dangling symbolic link counts as a file
	// that exists.
	return std::filesystem::exists(std::filesystem::symlink_status(path));
}

std::vector<std::string> listDir(const std::string& path)
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(path))
		names.push_back(entry.path().filename().string());
	// The iterator's order is unspecified; sorting lets two listings be compared with ==.
	std::sort(names.begin(), names.end());
	return names;
}

std::string romBytes(uint64_t size)
{
	return romSlice(0, size);
}

// Each byte depends only on its own offset, so a slice equals the same stretch of romBytes(). The
// shift binds tighter than the ^, and the cast keeps the low 8 bits: offset 1 gives 324027 ^ 1 =
// 324026, stored as 0xBA.
std::string romSlice(uint64_t offset, uint64_t size)
{
	std::string bytes(size, '\0');
	for (uint64_t i = 0; i < size; i++)
		bytes[i] = char(((offset + i) * 2654435761u) >> 13 ^ (offset + i));
	return bytes;
}

void writeSparseRom(const std::string& path, uint64_t size, const std::vector<std::pair<uint64_t, uint64_t>>& spans)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	// Growing the empty file this way leaves it reading as zeros, so only the spans have to be
	// written, however large `size` is.
	bool ok = fd >= 0 && ftruncate(fd, off_t(size)) == 0;
	for (const auto& span : spans) {
		std::string bytes = romSlice(span.first, span.second);
		ok = ok && pwrite(fd, bytes.data(), bytes.size(), off_t(span.first)) == ssize_t(bytes.size());
	}
	// close() stands before the test of `ok`, so the descriptor is released even when a write
	// failed.
	if (fd < 0 || close(fd) != 0 || !ok)
		ADD_FAILURE() << "cannot write " << path;
}

// The pointers lead into `program` and `args`, so both must outlive the result. execv() finds the
// end of the list by the null pointer.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& args)
{
	std::vector<char*> argv{const_cast<char*>(program.c_str())};
	for (const std::string& arg : args)
		argv.push_back(const_cast<char*>(arg.c_str()));
	argv.push_back(nullptr);
	return argv;
}

// In a child: runs `argv` with `in`, `out` and `err` as its standard streams
// and SIGPIPE at its default; exits with 127 when it can't.
[[noreturn]] static void execWithStreams(const std::vector<char*>& argv, int in, int out, int err)
{
	// An ignored signal stays ignored across exec, and runProgram() ignores SIGPIPE in the parent
	// when it has input to send.
	signal(SIGPIPE, SIG_DFL);
	dup2(in, 0);
	dup2(out, 1);
	dup2(err, 2);
	execv(argv[0], argv.data());
	_exit(127);
}

// Output goes to files, not pipes, so the child can write without the parent reading along, and
// the files are read once it has ended. A `resource` of -1 sets no limit.
static RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd, const std::string* input, int resource = -1, long limit = 0,
                            bool sizeSignal = false)
{
	ScratchDir capture;
	std::string outPath = capture / "out", errPath = capture / "err";
	int fds[2] = {-1, -1};
	if (input && pipe(fds) != 0)
		ADD_FAILURE() << "pipe failed";
	std::vector<char*> argv = argvOf(program, args);
	pid_t pid = fork();
	if (pid == 0) {
		int in = input ? fds[0] : open("/dev/null", O_RDONLY);
		// While the child held its own copy of the write end, its standard input would never reach
		// an end.
		if (input)
			close(fds[1]);
		int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		// The captures are opened before chdir(), so a relative path still starts from the
		// parent's directory. Status 126 means the setup failed, 127 that the exec did.
		if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0)
			_exit(126);
		// Set after the opens, so the limit can't get in their way. With SIGXFSZ ignored, a write
		// past RLIMIT_FSIZE fails with an error; at its default the signal kills the program. That
		// limit covers the captured output files too.
		if (resource >= 0) {
			struct rlimit bound{rlim_t(limit), rlim_t(limit)};
			signal(SIGXFSZ, sizeSignal ? SIG_DFL : SIG_IGN);
			setrlimit(resource, &bound);
		}
		execWithStreams(argv, in, out, err);
	}
	if (input) {
		// Small enough for the pipe's buffer, so this never waits on the child;
		// a child that is gone already just leaves it unread.
		signal(SIGPIPE, SIG_IGN);
		close(fds[0]);
		ssize_t ignored = write(fds[1], input->data(), input->size());
		(void)ignored;
		// This ends the child's input.
		close(fds[1]);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	RunResult result;
	// An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
	result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	result.out = readFile(outPath);
	result.err = readFile(errPath);
	return result;
}

RunResult runWithStdout(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                        StdoutTo to, const std::string& file)
{
	ScratchDir capture;
	std::string errPath = capture / "err";
	int fds[2] = {-1, -1};
	bool piped = to == STDOUT_PIPE || to == STDOUT_PIPE_WITH_STDERR || to == STDOUT_BROKEN_PIPE;
	if (piped && pipe(fds) != 0)
		ADD_FAILURE() << "pipe failed";
	if (to == STDOUT_BROKEN_PIPE) {
		// No reader from the start: the first write fails.
		close(fds[0]);
		fds[0] = -1;
	}
	std::vector<char*> argv = argvOf(program, args);
	pid_t pid = fork();
	if (pid == 0) {
		int in = open("/dev/null", O_RDONLY);
		// The file to append to must exist already, as O_CREAT isn't given. Writes to /dev/full
		// fail as on a full disk.
		int out = piped ? fds[1]
		          : to == STDOUT_APPEND ? open(file.c_str(), O_WRONLY | O_APPEND)
		                                : open("/dev/full", O_WRONLY);
		// Sharing one pipe keeps the two streams in the order they were written; the text then
		// lands in `out`, and `err` stays empty.
		int err = to == STDOUT_PIPE_WITH_STDERR ? fds[1] : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0)
			_exit(126);
		if (fds[0] >= 0)
			close(fds[0]);
		execWithStreams(argv, in, out, err);
	}
	RunResult result;
	if (to == STDOUT_BROKEN_PIPE) {
		close(fds[1]);
	} else if (piped) {
		// The parent's copy of the write end must go first, or the read() below would never see
		// the end of the output.
		close(fds[1]);
		char buffer[65536];
		ssize_t n;
		// Read to the end before waiting: a child with more output than the pipe holds would
		// block, and waitpid() with it.
		while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
			result.out.append(buffer, size_t(n));
		close(fds[0]);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	if (to != STDOUT_PIPE_WITH_STDERR)
		result.err = readFile(errPath);
	return result;
}

// Takes over both the process and the descriptor: it reads `errors` to its end, closes it, then
// waits for the child. The child's standard output isn't collected, so `out` stays empty.
RunResult collectChild(int child, int errors)
{
	RunResult r{-1, "", ""};
	char buffer[4096];
	ssize_t n;
	while ((n = read(errors, buffer, sizeof buffer)) > 0)
		r.err.append(buffer, size_t(n));
	close(errors);
	int status = 0;
	waitpid(child, &status, 0);
	r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	return r;
}

// Returns at once with the child's process id, so waiting for it is left to the caller.
int spawnQuietly(const std::string& program, const std::vector<std::string>& args, const std::string& cwd)
{
	std::vector<char*> argv = argvOf(program, args);
	pid_t pid = fork();
	if (pid == 0) {
		// Opened for both directions because one descriptor serves as input and as output.
		int null = open("/dev/null", O_RDWR);
		if (null < 0 || chdir(cwd.c_str()) != 0)
			_exit(126);
		// SIGQUIT would leave a core file among the files a test looks at.
		struct rlimit noCore{0, 0};
		setrlimit(RLIMIT_CORE, &noCore);
		execWithStreams(argv, null, null, null);
	}
	return pid;
}

RunResult run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd)
{
	return runProgram(program, args, cwd, nullptr);
}

RunResult runWithLimit(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       int resource, long limit)
{
	return runProgram(program, args, cwd, nullptr, resource, limit);
}

RunResult runWithFileSizeSignal(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd, long limit)
{
	return runProgram(program, args, cwd, nullptr, RLIMIT_FSIZE, limit, true);
}

RunResult runWithInput(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       const std::string& input)
{
	return runProgram(program, args, cwd, &input);
}

int fileMode(const std::string& path)
{
	// stat() follows symbolic links, so a link gives its target's mode. The mask drops the file
	// type and keeps the permission, set-id and sticky bits.
	struct stat st;
	return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Notes where the number of spans covering a byte changes: up at a start, down at an end. Spans
// 0-4 and 4-8 cancel out at 4 and so equal one span 0-8, while an overlap still counts twice: 0-8
// with 4-8 gives +1 at 0, +1 at 4 and -2 at 8.
std::map<uint64_t, int64_t> coverageCounts(const std::vector<Span>& spans)
{
	std::map<uint64_t, int64_t> delta;
	for (const Span& s : spans) {
		delta[s.first]++;
		delta[s.first + s.second]--;
	}
	for (auto it = delta.begin(); it != delta.end();)
		it = it->second == 0 ? delta.erase(it) : std::next(it);
	return delta;
}

// The last figure is the trailer's letters read as a big-endian offset. No record may start there,
// since a reader would take it for the end of the patch.
const PatchVariant IPS_PATCH{"PATCH", "EOF", 0xFFFFFF, 0x454F46};
const PatchVariant IPS32_PATCH{"IPS32", "EEOF", 0xFFFFFFFF, 0x45454F46};

std::string recordRuleViolation(const std::vector<Span>& records, const PatchVariant& variant)
{
	for (size_t i = 0; i < records.size(); i++) {
		const Span& r = records[i];
		if (r.second < 1 || r.second > 0xFFFF || r.first > variant.maxOffset || r.first == variant.reserved)
			return "record " + std::to_string(i) + " cannot be written";
		// Touching records should have been one, with three exceptions: the first is full; it
		// stops a byte short so that the next doesn't start at the reserved offset (in IPS,
		// 0x444F47 + 0xFFFE = 0x454F45); or the next starts at the last offset that can be
		// written.
		if (i + 1 < records.size() && r.first + r.second == records[i + 1].first) {
			bool full = r.second == 0xFFFF;
			bool reservedPair = r.second == 0xFFFE && records[i + 1].first == variant.reserved - 1;
			bool lastOffset = records[i + 1].first == variant.maxOffset;
			if (!full && !reservedPair && !lastOffset)
				return "records " + std::to_string(i) + " and " + std::to_string(i + 1) + " touch";
		}
	}
	return "";
}

std::string recordHeader(uint32_t offset, uint32_t size, const PatchVariant& variant)
{
	std::string h;
	// An offset is as wide as the trailer, 3 or 4 bytes, high byte first. In IPS, offset 0x10 with
	// size 4 gives 00 00 10 00 04.
	for (size_t i = variant.trailer.size(); i-- > 0;)
		h += char(offset >> (8 * i));
	h += char(size >> 8);
	h += char(size);
	return h;
}

std::string record(uint32_t offset, const std::string& data, const PatchVariant& variant)
{
	return recordHeader(offset, uint32_t(data.size()), variant) + data;
}

std::string rle(uint32_t offset, uint32_t length, char value, const PatchVariant& variant)
{
	// A size of 0 marks a run: its length in two bytes and the byte to repeat follow. Starting
	// from a string makes each + append a character instead of adding numbers.
	return recordHeader(offset, 0, variant) + char(length >> 8) + char(length) + value;
}

std::string makePatch(const std::vector<Span>& records, const std::string& rom, const PatchVariant& variant)
{
	std::string patch = variant.header;
	for (const Span& r : records)
		patch += recordHeader(r.first, uint32_t(r.second), variant) + rom.substr(r.first, r.second);
	return patch + variant.trailer;
}

// Gives what makePatch() gives for a romBytes() image that holds the spans, without building that
// image.
std::string makeRomPatch(const std::vector<Span>& records, const PatchVariant& variant)
{
	std::string patch = variant.header;
	for (const Span& r : records)
		patch += recordHeader(r.first, uint32_t(r.second), variant) + romSlice(r.first, r.second);
	return patch + variant.trailer;
}

// Walks the records by their sizes, skipping the data. Both a patch without records and a
// malformed one return an empty list, so only `ok` tells them apart. Run records, with size 0, are
// refused.
std::vector<Span> readPatchRecords(const std::string& patch, bool& ok, const PatchVariant& variant)
{
	std::vector<Span> records;
	ok = false;
	if (patch.compare(0, variant.header.size(), variant.header) != 0)
		return {};
	size_t p = variant.header.size(), width = variant.trailer.size();
	for (;;) {
		if (p + width > patch.size())
			return {};
		uint32_t offset = 0;
		for (size_t i = 0; i < width; i++)
			offset = offset << 8 | uint8_t(patch[p + i]);
		// The trailer is met where the next offset would stand, and nothing may follow it.
		if (offset == variant.reserved) {
			ok = p + width == patch.size();
			return ok ? records : std::vector<Span>{};
		}
		if (p + width + 2 > patch.size())
			return {};
		uint32_t size = uint32_t(uint8_t(patch[p + width])) << 8 | uint8_t(patch[p + width + 1]);
		if (size == 0 || p + width + 2 + size > patch.size())
			return {};
		records.push_back({offset, size});
		p += width + 2 + size;
	}
}

std::string findOnPath(const std::string& name)
{
	const char* path = getenv("PATH");
	std::string dirs = path ? path : "";
	for (size_t start = 0; start <= dirs.size();) {
		size_t end = dirs.find(':', start);
		if (end == std::string::npos)
			end = dirs.size();
		std::string candidate = dirs.substr(start, end - start) + "/" + name;
		// Empty entries in PATH are skipped, not taken as the current directory.
		if (end > start && access(candidate.c_str(), X_OK) == 0)
			return candidate;
		start = end + 1;
	}
	return "";
}

RunResult runReportCheck(const std::vector<std::string>& args)
{
	std::string python = findOnPath("python3");
	// Shaped like a failed run, so reportChecked() shows this message in its failure.
	if (python.empty())
		return RunResult{1, "", "python3 is not installed"};
	std::vector<std::string> all = {REPORT_CHECK};
	all.insert(all.end(), args.begin(), args.end());
	return run(python, all);
}

std::string reportChecked(const std::string& kind, const std::string& path)
{
	RunResult check = runReportCheck({kind, path});
	EXPECT_EQ(check.status, 0) << check.out << check.err;
	return check.out;
}

std::string firstLine(const std::string& message)
{
	size_t end = message.find('\n');
	return end == std::string::npos ? message : message.substr(0, end + 1);
}

// Holds when each line after the first ends in a newline and has exactly two spaces before its
// text: "  a" passes, "   a" and a blank line don't. A message of one line passes.
bool restIsContext(const std::string& message)
{
	for (size_t at = firstLine(message).size(); at < message.size();) {
		size_t end = message.find('\n', at);
		if (end == std::string::npos || message.compare(at, 2, "  ") != 0 || end - at < 3 || message[at + 2] == ' ')
			return false;
		at = end + 1;
	}
	return true;
}
