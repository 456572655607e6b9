#include "common/output_name.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

static const struct {
	const char* name;
	int fd;
} STANDARD_NAMES[] = {{"stdin", 0}, {"stdout", 1}, {"stderr", 2}};

void splitPath(const std::string& path, std::string& dir, std::string& name)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos) {
		dir = ".";
		name = path;
		return;
	}
	// A slash at index 0 is the root itself: "/x" gives "/" and "x", where substr would leave the
	// directory empty.
	dir = slash == 0 ? "/" : path.substr(0, slash);
	name = path.substr(slash + 1);
}

static bool sameFile(const struct stat& a, const char* path)
{
	struct stat b;
	return stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor number as the system spells it: decimal, no sign, no
// leading zero. Both programs name outputs, so this stays here rather than
// take romquarry's digit reader, which lies above this library.
static int parseDescriptor(const std::string& digits)
{
	if (digits.empty() || (digits[0] == '0' && digits.size() > 1))
		return -1;
	long value = 0;
	for (char c : digits) {
		if (c < '0' || c > '9')
			return -1;
		value = value * 10 + (c - '0');
		if (value > INT_MAX)
			return -1;
	}
	return int(value);
}

int descriptorIn(const struct stat& st, const std::string& name)
{
	if (name.empty())
		return -1;
	if (sameFile(st, "/dev")) {
		for (const auto& standard : STANDARD_NAMES) {
			if (name == standard.name)
				return standard.fd;
		}
		return -1;
	}
	if (sameFile(st, "/proc/self/fd") || sameFile(st, "/dev/fd"))
		return parseDescriptor(name);
	return -1;
}

int descriptorNamed(const char* path)
{
	std::string dir, name;
	splitPath(path, dir, name);
	struct stat st;
	if (name.empty() || stat(dir.c_str(), &st) != 0)
		return -1;
	return descriptorIn(st, name);
}

// Whether the directory `dir`, found as `st`, is /proc or lies below it: on
// the file system mounted there, or named so once every link is resolved.
static bool underProc(const std::string& dir, const struct stat& st)
{
	struct stat proc, root;
	// When /proc shares the root's device it is no separate mount, and a device match would take
	// in the whole root file system.
	if (stat("/proc", &proc) == 0 && stat("/", &root) == 0 && proc.st_dev != root.st_dev &&
	    st.st_dev == proc.st_dev)
		return true;
	char* resolved = realpath(dir.c_str(), nullptr);
	if (!resolved)
		return false;
	// The prefix must end at a component boundary, so "/process" does not match.
	bool below = strncmp(resolved, "/proc", 5) == 0 && (resolved[5] == '\0' || resolved[5] == '/');
	free(resolved);
	return below;
}

bool isSystemDirectory(const std::string& dir, const struct stat& st)
{
	return sameFile(st, "/dev") || underProc(dir, st);
}

bool isSystemEntry(const char* path)
{
	std::string dir, name;
	splitPath(path, dir, name);
	struct stat st;
	if (stat(dir.c_str(), &st) != 0)
		return false;
	return isSystemDirectory(dir, st);
}

bool isWritableDescriptor(int fd)
{
	// F_GETFL fails on a closed descriptor, which therefore counts as not writable.
	int flags = fcntl(fd, F_GETFL);
	return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}
