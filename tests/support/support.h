// Helpers shared by the tests: scratch directories, files, running the
// built programs, and IPS patches built or read by hand.
#ifndef TESTS_SUPPORT_H
#define TESTS_SUPPORT_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Whether AddressSanitizer, which reserves terabytes of address space for
// its shadow memory, is built in (GCC says so by a macro, clang by a feature).
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef UNDER_ADDRESS_SANITIZER
#define UNDER_ADDRESS_SANITIZER 0
#endif

// A fresh directory under TMPDIR; removed with everything in it on destruction.
struct ScratchDir {
	ScratchDir();
	~ScratchDir();
	ScratchDir(const ScratchDir&) = delete;
	ScratchDir& operator=(const ScratchDir&) = delete;
	std::string path;
	std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Changes into a scratch directory for as long as it lives.
struct InScratchDir {
	InScratchDir();
	~InScratchDir();
	ScratchDir dir;
	std::string previous;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
std::vector<std::string> listDir(const std::string& path);

// The stand-in base ROM: byte i of every image is the same function of i.
std::string romBytes(uint64_t size);
// Its `size` bytes from `offset` on, for images too large to hold.
std::string romSlice(uint64_t offset, uint64_t size);
// A sparse file of `size` bytes that holds the stand-in ROM's bytes only
// within `spans`: zeros elsewhere, and no disk space taken for them.
void writeSparseRom(const std::string& path, uint64_t size, const std::vector<std::pair<uint64_t, uint64_t>>& spans);
// The permission bits of the file at `path`, or -1 when it can't be found.
int fileMode(const std::string& path);

struct RunResult {
	int status; // exit status, or 128 + signal
	std::string out;
	std::string err;
};

// Runs `program` with `args` in `cwd`, standard input from /dev/null.
RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::string& cwd = ".");
// The same with standard input a pipe that carries `input` (at most 64 KiB).
RunResult runWithInput(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd, const std::string& input);

// The same under a resource limit (setrlimit): RLIMIT_FSIZE makes a write
// past it fail as on a full disk, RLIMIT_AS makes large allocations fail.
RunResult runWithLimit(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       int resource, long limit);
// The same with SIGXFSZ at its default, so that a write past RLIMIT_FSIZE
// raises it (and, unless the program holds it, ends the program).
RunResult runWithFileSizeSignal(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd, long limit);

// Where standard output goes in runWithStdout.
enum StdoutTo {
	STDOUT_PIPE,             // a pipe, read to its end into `out`
	STDOUT_PIPE_WITH_STDERR, // the same pipe for both streams, all in `out`
	STDOUT_APPEND,           // `file`, opened to append (as the shell's >>)
	STDOUT_FULL,             // /dev/full
	STDOUT_BROKEN_PIPE,      // a pipe whose reader has gone, so that a write raises SIGPIPE
};
RunResult runWithStdout(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                        StdoutTo to, const std::string& file = "");

// `program` and `args` as execv takes them. Built before fork: a child of a
// process with other threads must not allocate, since another thread may
// hold the allocator's lock at the fork.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& args);
// For a child started by hand: reads its standard error from the pipe end
// `errors` to the end, closes it, and waits for the child. Its status (128 +
// the signal that ended it), and standard error in `err`.
RunResult collectChild(int child, int errors);

// Starts `program` in `cwd` with every standard stream on /dev/null and
// returns at once with its process id.
int spawnQuietly(const std::string& program, const std::vector<std::string>& args, const std::string& cwd);

using Span = std::pair<uint32_t, uint64_t>; // offset, size

// How often each byte is covered by `spans`: the points where that count
// changes, with the change.
std::map<uint64_t, int64_t> coverageCounts(const std::vector<Span>& spans);

// A patch variant as the tests know it, written out here on its own.
struct PatchVariant {
	std::string header;
	std::string trailer; // as long as an offset
	uint64_t maxOffset;
	uint32_t reserved; // the trailer read as an offset
};
extern const PatchVariant IPS_PATCH;   // "PATCH", 3-byte offsets, "EOF"
extern const PatchVariant IPS32_PATCH; // "IPS32", 4-byte offsets, "EEOF"

// The first way in which `records`, in list order, break the rules for what
// romquarry writes (sizes 1 to 0xFFFF, starts at most maxOffset and never
// the reserved offset, touching records apart only where the format makes
// them), or "" when they keep them.
std::string recordRuleViolation(const std::vector<Span>& records, const PatchVariant& variant = IPS_PATCH);

// The header, one record per span with the given data source, the trailer.
std::string makePatch(const std::vector<Span>& records, const std::string& rom,
                      const PatchVariant& variant = IPS_PATCH);
// The same with the records' data taken from the stand-in ROM.
std::string makeRomPatch(const std::vector<Span>& records, const PatchVariant& variant);
std::string recordHeader(uint32_t offset, uint32_t size, const PatchVariant& variant = IPS_PATCH);
// A record that carries `data` to `offset`, and a run of `length` bytes of
// `value` there, each with its header.
std::string record(uint32_t offset, const std::string& data, const PatchVariant& variant = IPS_PATCH);
std::string rle(uint32_t offset, uint32_t length, char value, const PatchVariant& variant = IPS_PATCH);
// The records of a well-formed patch; an empty list with ok false otherwise.
std::vector<Span> readPatchRecords(const std::string& patch, bool& ok, const PatchVariant& variant = IPS_PATCH);

// The full path of `name` found along PATH, or "" where it is not installed.
std::string findOnPath(const std::string& name);

// Runs tests/support/report_check.py with `args` under python3; "" for python3 in
// `out` when it is not installed.
RunResult runReportCheck(const std::vector<std::string>& args);
// What the check script prints for the `kind` ("json" or "svg") of output at
// `path`, failing the test where it finds a fault.
std::string reportChecked(const std::string& kind, const std::string& path);
#define SKIP_WITHOUT_PYTHON()                                                                                     \
	if (findOnPath("python3").empty())                                                                            \
	GTEST_SKIP() << "python3 is not installed: the reports cannot be checked"

// The first line of a failure message, its newline included.
std::string firstLine(const std::string& message);
// Whether every line of `message` after the first is a context line: two
// blanks, then some text.
bool restIsContext(const std::string& message);

extern const char* const ROMQUARRY;
extern const char* const ROMSPLICE;

#endif
