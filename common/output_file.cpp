#include "common/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/output_name.h"
#include "common/signals.h"
#include "common/temporary_file.h"

bool planOutput(OutputFile& out, const char* path)
{
	out.path = path;
	out.stream = nullptr;
	out.kind = OUTPUT_DIRECT; // until it is open
	out.dirFd = -1;
	out.holdsMask = false;
	out.leftNew = false;
	// The directory is looked at here once; what it is decides the rest.
	std::string dir, name;
	splitPath(path, dir, name);
	struct stat st;
	out.dirFound = path[0] != '\0' && stat(dir.c_str(), &st) == 0;
	out.dirDev = out.dirFound ? st.st_dev : 0;
	out.dirIno = out.dirFound ? st.st_ino : 0;
	out.descriptor = out.dirFound ? descriptorIn(st, name) : -1;
	out.systemEntry = out.dirFound && out.descriptor < 0 && isSystemDirectory(dir, st);
	return out.descriptor < 0 || isWritableDescriptor(out.descriptor);
}

bool plannedOnStandardOutput(const OutputFile& out)
{
	return out.descriptor == 1;
}

// A stream on `fd` that writes through the output's own buffer, which is
// larger than stdio's: a patch of many small records then takes a write
// call per OUTPUT_BUFFER_SIZE bytes, not one per page.
static bool openStream(OutputFile& out, int fd)
{
	out.stream = fdopen(fd, "wb");
	if (out.stream) {
		setvbuf(out.stream, out.buffer, _IOFBF, sizeof out.buffer);
		return true;
	}
	close(fd);
	return false;
}

static bool openDescriptor(OutputFile& out)
{
	int fd = fcntl(out.descriptor, F_DUPFD_CLOEXEC, 0);
	if (fd < 0)
		return false;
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

// A FIFO, socket or device. A system entry may be a link to one (as
// /dev/cdrom is); elsewhere links are replaced, never followed.
static bool openDirect(OutputFile& out, const struct stat& st)
{
	int follow = out.systemEntry ? 0 : O_NOFOLLOW;
	int fd = S_ISSOCK(st.st_mode) ? connectSocket(out.path)
	                              : openat(out.dirFd, out.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | follow);
	if (fd < 0)
		return false;
	// What was looked at must still be what was opened.
	struct stat now;
	if (fstat(fd, &now) != 0 || S_ISREG(now.st_mode) || S_ISDIR(now.st_mode)) {
		close(fd);
		return false;
	}
	out.kind = OUTPUT_DIRECT;
	return openStream(out, fd);
}

// Puts back the mask saved when `out`, the last replacement opened, was.
static void releaseMask(OutputFile& out)
{
	if (out.holdsMask)
		releaseInterrupts(out.previousMask);
	out.holdsMask = false;
}

// `old` is the regular file being replaced, or null.
static bool openReplacement(OutputFile& out, const struct stat* old)
{
	out.kind = OUTPUT_REPLACED;
	out.finalMode = old ? old->st_mode & 07777 : newFileMode();
	holdInterrupts(out.previousMask);
	out.holdsMask = true;
	int fd = createTemporary(out.dirFd, out.name, out.tempName);
	if (fd >= 0) {
		if (old)
			keepOwner(fd, *old);
		if (openStream(out, fd))
			return true;
		unlinkat(out.dirFd, out.tempName.c_str(), 0);
	}
	out.tempName.clear();
	releaseMask(out);
	return false;
}

// Opens what is at out.name in the open directory out.dirFd.
static bool openInDirectory(OutputFile& out)
{
	struct stat st;
	int flags = out.systemEntry ? 0 : AT_SYMLINK_NOFOLLOW;
	if (fstatat(out.dirFd, out.name.c_str(), &st, flags) != 0)
		return errno == ENOENT && !out.systemEntry ? openReplacement(out, nullptr) : false;
	if (S_ISDIR(st.st_mode))
		return false;
	if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
		if (out.systemEntry)
			return false;
		if (S_ISLNK(st.st_mode))
			return openReplacement(out, nullptr);
		if (faccessat(out.dirFd, out.name.c_str(), W_OK, AT_EACCESS) != 0)
			return false;
		return openReplacement(out, &st);
	}
	return openDirect(out, st);
}

static void closeDirectory(OutputFile& out)
{
	if (out.dirFd >= 0)
		close(out.dirFd);
	out.dirFd = -1;
}

bool openOutput(OutputFile& out)
{
	out.stream = nullptr;
	out.tempName.clear();
	if (out.descriptor >= 0)
		return openDescriptor(out);
	std::string dir;
	splitPath(out.path, dir, out.name);
	if (out.name.empty())
		return false;
	out.dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (out.dirFd < 0)
		return false;
	bool opened = openInDirectory(out);
	if (!opened || out.kind != OUTPUT_REPLACED)
		closeDirectory(out);
	return opened;
}

// Writes out what is buffered and gives a replacement its final mode; the
// stream is closed either way.
static bool finish(OutputFile& out)
{
	bool ok = fflush(out.stream) == 0 && !ferror(out.stream);
	if (ok && out.kind == OUTPUT_REPLACED)
		ok = fchmod(fileno(out.stream), out.finalMode) == 0;
	ok = fclose(out.stream) == 0 && ok;
	out.stream = nullptr;
	return ok;
}

static bool anyInterruptPending(OutputFile* const* outputs, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		if (outputs[i]->holdsMask && interruptPending(outputs[i]->previousMask))
			return true;
	}
	return false;
}

// Puts back, once, the mask of the caller before the first of `outputs`
// was opened: the saved mask that does not hold the signals back (each
// replacement opened after the first saved one that does), or where every
// one does, any of them, as the caller held them already.
static void releaseMasks(OutputFile* const* outputs, size_t count)
{
	const sigset_t* caller = nullptr;
	for (size_t i = 0; i < count; i++) {
		OutputFile& out = *outputs[i];
		if (out.holdsMask && (!caller || (holdsInterrupts(*caller) && !holdsInterrupts(out.previousMask))))
			caller = &out.previousMask;
		out.holdsMask = false;
	}
	if (caller)
		releaseInterrupts(*caller);
}

// Closes the stream, removes the replacement and the link kept to its old
// file, and closes the directory; the mask stays.
static void dropFiles(OutputFile& out)
{
	if (out.stream)
		fclose(out.stream);
	out.stream = nullptr;
	if (out.kind != OUTPUT_REPLACED || out.dirFd < 0)
		return;
	if (!out.tempName.empty())
		unlinkat(out.dirFd, out.tempName.c_str(), 0);
	out.tempName.clear();
	if (!out.keptName.empty())
		unlinkat(out.dirFd, out.keptName.c_str(), 0);
	out.keptName.clear();
	closeDirectory(out);
}

// Gives up every output; errno stays the failure's.
static void abandonAll(OutputFile* const* outputs, size_t count)
{
	int error = errno;
	abandonEveryOutput(outputs, count);
	errno = error;
}

// What can be known before the first rename to stop `out`'s: false, with
// errno set, where the directory takes no change from us, where its sticky
// bit keeps another user's old file from being replaced, or where the old
// file may not be written.
static bool mayReplace(const OutputFile& out)
{
	struct stat dir, old;
	if (fstat(out.dirFd, &dir) != 0 || faccessat(out.dirFd, ".", W_OK | X_OK, AT_EACCESS) != 0)
		return false;
	if (fstatat(out.dirFd, out.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
		return errno == ENOENT;
	uid_t me = geteuid();
	if ((dir.st_mode & S_ISVTX) && me != 0 && old.st_uid != me && dir.st_uid != me) {
		errno = EPERM;
		return false;
	}
	if (S_ISDIR(old.st_mode)) {
		errno = EISDIR;
		return false;
	}
	return !S_ISREG(old.st_mode) || faccessat(out.dirFd, out.name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Notes whether `out` replaces an old entry, and keeps a hidden link to it
// where one can be made.
static void keepOld(OutputFile& out)
{
	struct stat old;
	out.keptName.clear();
	out.replacesOld = fstatat(out.dirFd, out.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
	if (out.replacesOld && !linkTemporary(out.dirFd, out.name, out.keptName))
		out.keptName.clear();
}

// Puts back what `out`, in place already, replaced: its old file, or no
// file where there was none. Marks it `leftNew` where that cannot be done.
static void putBack(OutputFile& out)
{
	bool back;
	if (!out.replacesOld)
		back = unlinkat(out.dirFd, out.name.c_str(), 0) == 0;
	else if (!out.keptName.empty())
		back = renameat(out.dirFd, out.keptName.c_str(), out.dirFd, out.name.c_str()) == 0;
	else
		back = false;
	if (back)
		out.keptName.clear();
	out.leftNew = !back;
}

size_t commitOutputs(OutputFile* const* outputs, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		outputs[i]->leftNew = false;
		if (!finish(*outputs[i])) {
			abandonAll(outputs, count);
			return i;
		}
	}
	if (anyInterruptPending(outputs, count)) {
		abandonAll(outputs, count);
		return 0; // not reached: the signal has ended the process
	}
	for (size_t i = 0; i < count; i++) {
		if (outputs[i]->kind == OUTPUT_REPLACED && !mayReplace(*outputs[i])) {
			abandonAll(outputs, count);
			return i;
		}
	}
	for (size_t i = 0; i < count; i++) {
		if (outputs[i]->kind == OUTPUT_REPLACED)
			keepOld(*outputs[i]);
	}
	for (size_t i = 0; i < count; i++) {
		OutputFile& out = *outputs[i];
		if (out.kind != OUTPUT_REPLACED)
			continue;
		if (renameat(out.dirFd, out.tempName.c_str(), out.dirFd, out.name.c_str()) != 0) {
			int error = errno;
			for (size_t j = 0; j < i; j++) {
				if (outputs[j]->kind == OUTPUT_REPLACED)
					putBack(*outputs[j]);
			}
			errno = error;
			abandonAll(outputs, count);
			return i;
		}
		out.tempName.clear();
	}
	// Every output is in place: the old files go.
	for (size_t i = 0; i < count; i++)
		dropFiles(*outputs[i]);
	releaseMasks(outputs, count);
	return count;
}

void abandonOutput(OutputFile& out)
{
	dropFiles(out);
	releaseMask(out);
}

void abandonEveryOutput(OutputFile* const* outputs, size_t count)
{
	for (size_t i = 0; i < count; i++)
		dropFiles(*outputs[i]);
	releaseMasks(outputs, count);
}
