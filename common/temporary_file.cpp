#include "common/temporary_file.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

static const int MAX_NAME_TRIES = 100;
static const char NAME_CHARS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
static const size_t SUFFIX_LENGTH = 6;
// What the temporary name adds to the output's: two dots and the suffix.
static const size_t TEMP_EXTRA = 2 + SUFFIX_LENGTH;
static const long FALLBACK_NAME_MAX = 255;
// A temporary file is its owner's alone until it is complete.
static const mode_t TEMP_MODE = 0600;
static const mode_t NEW_FILE_MODE = 0666;

static uint64_t mix(uint64_t x)
{
	x += 0x9E3779B97F4A7C15ull;
	x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
	x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
	return x ^ (x >> 31);
}

// Tries `make(tempName)` on hidden names ".NAME.XXXXXX" until one is new:
// the descriptor or result it gives, or -1 once none is.
template <typename Make>
static int onNewName(int dirFd, const std::string& name, std::string& tempName, Make make)
{
	long nameMax = fpathconf(dirFd, _PC_NAME_MAX);
	if (nameMax <= long(TEMP_EXTRA))
		nameMax = FALLBACK_NAME_MAX;
	std::string base = name;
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
		tempName = "." + base + "." + suffix;
		int result = make(tempName);
		if (result >= 0 || errno != EEXIST)
			return result;
	}
	return -1;
}

int createTemporary(int dirFd, const std::string& name, std::string& tempName)
{
	return onNewName(dirFd, name, tempName, [dirFd](const std::string& tried) {
		return openat(dirFd, tried.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, TEMP_MODE);
	});
}

bool linkTemporary(int dirFd, const std::string& name, std::string& linkName)
{
	int made = onNewName(dirFd, name, linkName, [dirFd, &name](const std::string& tried) {
		return linkat(dirFd, name.c_str(), dirFd, tried.c_str(), 0);
	});
	return made == 0;
}

void keepOwner(int fd, const struct stat& old)
{
	if (fchown(fd, old.st_uid, old.st_gid) == 0)
		return;
	// Changing the owner usually takes root, so the group is tried alone; an id of -1 leaves the
	// owner as it is.
	if (fchown(fd, uid_t(-1), old.st_gid) == 0)
		return;
}

mode_t newFileMode()
{
	// umask is read by setting it, so the second call puts it back; 022 gives 0644.
	mode_t mask = umask(0);
	umask(mask);
	return NEW_FILE_MODE & ~mask;
}

