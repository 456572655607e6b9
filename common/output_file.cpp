#include "common/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/signals.h"

static const int MAX_NAME_TRIES = 100;
static const char NAME_CHARS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
static const size_t SUFFIX_LENGTH = 6;
// What the temporary name adds to the output's: two dots and the suffix.
static const size_t TEMP_EXTRA = 2 + SUFFIX_LENGTH;
static const long FALLBACK_NAME_MAX = 255;

static const char* const DESCRIPTOR_DIRS[] = {"/dev/fd/", "/proc/self/fd/"};
static const struct {
	const char* name;
	int fd;
} STANDARD_NAMES[] = {{"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};

// A descriptor number as the system spells it: decimal, no sign, no
// leading zero.
static int parseDescriptor(const char* digits)
{
	if (digits[0] < '0' || digits[0] > '9' || (digits[0] == '0' && digits[1] != '\0'))
		return -1;
	long value = 0;
	for (const char* p = digits; *p; p++) {
		if (*p < '0' || *p > '9')
			return -1;
		value = value * 10 + (*p - '0');
		if (value > INT_MAX)
			return -1;
	}
	return int(value);
}

int descriptorNamed(const char* path)
{
	for (const auto& standard : STANDARD_NAMES) {
		if (strcmp(path, standard.name) == 0)
			return standard.fd;
	}
	for (const char* dir : DESCRIPTOR_DIRS) {
		size_t length = strlen(dir);
		if (strncmp(path, dir, length) == 0)
			return parseDescriptor(path + length);
	}
	return -1;
}

static uint64_t mix(uint64_t x)
{
	x += 0x9E3779B97F4A7C15ull;
	x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
	x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
	return x ^ (x >> 31);
}

// Creates a new, empty file ".NAME.XXXXXX" beside `path`, with the
// permissions that creating `path` itself would give, and returns its
// descriptor. NAME is shortened where the whole would not fit the
// directory's limit on a name.
static int createTemporary(const std::string& path, std::string& tempPath)
{
	size_t slash = path.rfind('/');
	std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
	std::string base = path.substr(dir.size());
	long nameMax = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
	if (nameMax <= long(TEMP_EXTRA))
		nameMax = FALLBACK_NAME_MAX;
	if (base.size() > size_t(nameMax) - TEMP_EXTRA)
		base.resize(size_t(nameMax) - TEMP_EXTRA);

	struct timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	uint64_t seed = mix(uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec)) ^ uint64_t(getpid());
	for (int attempt = 0; attempt < MAX_NAME_TRIES; attempt++) {
		uint64_t bits = mix(seed + uint64_t(attempt));
		std::string suffix(SUFFIX_LENGTH, 'x');
		for (char& c : suffix) {
			c = NAME_CHARS[bits % (sizeof NAME_CHARS - 1)];
			bits /= sizeof NAME_CHARS - 1;
		}
		tempPath = dir + "." + base + "." + suffix;
		int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	return -1;
}

// Gives the new file the old one's owner and group where the system lets us
// (as root, or a group we belong to); where it does not, the file stays ours.
static void keepOwner(int fd, const struct stat& old)
{
	if (fchown(fd, old.st_uid, old.st_gid) == 0)
		return;
	if (fchown(fd, uid_t(-1), old.st_gid) == 0)
		return;
}

// A stream on `fd` that writes through the output's own buffer, which is
// larger than stdio's: a patch of many small records then takes a write
// call per OUTPUT_BUFFER_SIZE bytes, not one per page.
static FILE* streamOn(OutputFile& out, int fd)
{
	FILE* stream = fdopen(fd, "wb");
	if (stream)
		setvbuf(stream, out.buffer, _IOFBF, sizeof out.buffer);
	return stream;
}

static OutputStatus openStream(OutputFile& out, int fd)
{
	out.stream = streamOn(out, fd);
	if (out.stream)
		return OUTPUT_OK;
	close(fd);
	return OUTPUT_OPEN_FAILED;
}

static OutputStatus openDescriptor(OutputFile& out, int named)
{
	int flags = fcntl(named, F_GETFL);
	if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
		return OUTPUT_OPEN_FAILED;
	int fd = fcntl(named, F_DUPFD_CLOEXEC, 0);
	if (fd < 0)
		return OUTPUT_OPEN_FAILED;
	out.kind = OUTPUT_DESCRIPTOR;
	return openStream(out, fd);
}

// A socket is written as a client of whoever listens on it.
static int connectSocket(const char* path)
{
	struct sockaddr_un address;
	memset(&address, 0, sizeof address);
	if (strlen(path) >= sizeof address.sun_path)
		return -1;
	address.sun_family = AF_UNIX;
	strcpy(address.sun_path, path);
	int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	if (fd < 0)
		return -1;
	if (connect(fd, reinterpret_cast<const struct sockaddr*>(&address), sizeof address) != 0) {
		close(fd);
		return -1;
	}
	return fd;
}

static OutputStatus openDirect(OutputFile& out, const char* path, const struct stat& st)
{
	int fd = S_ISSOCK(st.st_mode) ? connectSocket(path)
	                              : open(path, O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0)
		return OUTPUT_OPEN_FAILED;
	// What was looked at must still be what was opened.
	struct stat now;
	if (fstat(fd, &now) != 0 || S_ISREG(now.st_mode) || S_ISDIR(now.st_mode)) {
		close(fd);
		return OUTPUT_OPEN_FAILED;
	}
	out.kind = OUTPUT_DIRECT;
	return openStream(out, fd);
}

// `old` is the regular file being replaced, or null.
static OutputStatus openReplacement(OutputFile& out, const struct stat* old)
{
	out.kind = OUTPUT_REPLACED;
	holdInterrupts(out.previousMask);
	int fd = createTemporary(out.path, out.tempPath);
	OutputStatus status = fd < 0 ? OUTPUT_OPEN_FAILED : OUTPUT_OK;
	if (fd >= 0 && old) {
		keepOwner(fd, *old);
		if (fchmod(fd, old->st_mode & 07777) != 0)
			status = OUTPUT_WRITE_FAILED;
	}
	if (status == OUTPUT_OK) {
		out.stream = streamOn(out, fd);
		if (out.stream)
			return OUTPUT_OK;
		status = OUTPUT_OPEN_FAILED;
	}
	if (fd >= 0) {
		close(fd);
		unlink(out.tempPath.c_str());
	}
	out.tempPath.clear();
	releaseInterrupts(out.previousMask);
	return status;
}

OutputStatus openOutput(OutputFile& out, const char* path)
{
	out.stream = nullptr;
	out.kind = OUTPUT_DIRECT; // until it is known
	out.path = path;
	out.tempPath.clear();
	if (path[0] == '\0')
		return OUTPUT_OPEN_FAILED;
	int named = descriptorNamed(path);
	if (named >= 0)
		return openDescriptor(out, named);

	struct stat st;
	if (lstat(path, &st) != 0)
		return errno == ENOENT ? openReplacement(out, nullptr) : OUTPUT_OPEN_FAILED;
	if (S_ISLNK(st.st_mode))
		return openReplacement(out, nullptr);
	if (S_ISREG(st.st_mode)) {
		if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0)
			return OUTPUT_OPEN_FAILED;
		return openReplacement(out, &st);
	}
	if (S_ISDIR(st.st_mode))
		return OUTPUT_OPEN_FAILED;
	return openDirect(out, path, st);
}

static void dropReplacement(OutputFile& out)
{
	unlink(out.tempPath.c_str());
	out.tempPath.clear();
	releaseInterrupts(out.previousMask);
}

bool commitOutput(OutputFile& out)
{
	bool ok = fflush(out.stream) == 0 && !ferror(out.stream);
	ok = fclose(out.stream) == 0 && ok;
	out.stream = nullptr;
	if (out.kind != OUTPUT_REPLACED)
		return ok;
	if (ok && interruptPending(out.previousMask))
		ok = false;
	if (ok && rename(out.tempPath.c_str(), out.path.c_str()) == 0) {
		out.tempPath.clear();
		releaseInterrupts(out.previousMask);
		return true;
	}
	dropReplacement(out);
	return false;
}

void abandonOutput(OutputFile& out)
{
	if (out.stream)
		fclose(out.stream);
	out.stream = nullptr;
	if (out.kind == OUTPUT_REPLACED && !out.tempPath.empty())
		dropReplacement(out);
}
