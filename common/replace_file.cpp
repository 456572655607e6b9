#include "common/replace_file.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static const int MAX_LINK_HOPS = 40;
static const int MAX_NAME_TRIES = 100;
static const char NAME_CHARS[] = "abcdefghijklmnopqrstuvwxyz0123456789";

static std::string directoryOf(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return "";
	return path.substr(0, slash + 1);
}

// Follows symbolic links to the file that they finally name, which need not
// exist. Returns false on a loop or an unreadable link.
static bool followLinks(const char* path, std::string& target)
{
	target = path;
	for (int hop = 0; hop < MAX_LINK_HOPS; hop++) {
		struct stat st;
		if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
			return true;
		std::string link(st.st_size > 0 ? size_t(st.st_size) + 1 : 256, '\0');
		ssize_t n = readlink(target.c_str(), &link[0], link.size());
		if (n < 0 || size_t(n) >= link.size())
			return false;
		link.resize(size_t(n));
		target = link[0] == '/' ? link : directoryOf(target) + link;
	}
	errno = ELOOP;
	return false;
}

static uint64_t mix(uint64_t x)
{
	x += 0x9E3779B97F4A7C15ull;
	x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
	x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
	return x ^ (x >> 31);
}

// Creates a new, empty temporary file beside `target`, with the permissions
// that creating the target itself would give, and returns its descriptor.
static int createTemporary(const std::string& target, std::string& tempPath)
{
	std::string dir = directoryOf(target);
	std::string base = target.substr(dir.size());
	struct timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	uint64_t seed = mix(uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec)) ^ uint64_t(getpid());
	for (int attempt = 0; attempt < MAX_NAME_TRIES; attempt++) {
		uint64_t bits = mix(seed + uint64_t(attempt));
		std::string suffix(6, 'x');
		for (char& c : suffix) {
			c = NAME_CHARS[bits % (sizeof NAME_CHARS - 1)];
			bits /= sizeof NAME_CHARS - 1;
		}
		tempPath = dir + "." + base + "." + suffix;
		int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

ReplaceStatus openReplacement(Replacement& out, const char* path)
{
	out.stream = nullptr;
	out.tempPath.clear();
	if (path[0] == '\0' || !followLinks(path, out.targetPath))
		return REPLACE_OPEN_FAILED;

	struct stat st;
	bool exists = stat(out.targetPath.c_str(), &st) == 0;
	if (!exists && errno != ENOENT)
		return REPLACE_OPEN_FAILED;
	if (exists && !S_ISREG(st.st_mode)) {
		out.stream = fopen(path, "wb");
		return out.stream ? REPLACE_OK : REPLACE_OPEN_FAILED;
	}
	if (exists && faccessat(AT_FDCWD, out.targetPath.c_str(), W_OK, AT_EACCESS) != 0)
		return REPLACE_OPEN_FAILED;

	int fd = createTemporary(out.targetPath, out.tempPath);
	if (fd < 0) {
		out.tempPath.clear();
		return REPLACE_OPEN_FAILED;
	}
	if (exists)
		keepOwner(fd, st);
	if (exists && fchmod(fd, st.st_mode & 07777) != 0) {
		close(fd);
		unlink(out.tempPath.c_str());
		out.tempPath.clear();
		return REPLACE_WRITE_FAILED;
	}
	out.stream = fdopen(fd, "wb");
	if (!out.stream) {
		close(fd);
		unlink(out.tempPath.c_str());
		out.tempPath.clear();
		return REPLACE_OPEN_FAILED;
	}
	return REPLACE_OK;
}

bool commitReplacement(Replacement& out)
{
	bool ok = fflush(out.stream) == 0 && !ferror(out.stream);
	ok = fclose(out.stream) == 0 && ok;
	out.stream = nullptr;
	if (out.tempPath.empty())
		return ok;
	if (ok)
		ok = rename(out.tempPath.c_str(), out.targetPath.c_str()) == 0;
	if (!ok)
		unlink(out.tempPath.c_str());
	out.tempPath.clear();
	return ok;
}

void abandonReplacement(Replacement& out)
{
	if (out.stream)
		fclose(out.stream);
	out.stream = nullptr;
	if (!out.tempPath.empty())
		unlink(out.tempPath.c_str());
	out.tempPath.clear();
}
