#include "romsplice/kernel_copy.h"

#include "common/platform.h"

#if ROMTOOLS_KERNEL_COPY

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

// The copy stopped at `at` of `from` with errno set. copy_file_range does not
// say which of the two files failed; reading a byte of `from` there does:
// it fails when `from` does (errno then says why), finds nothing when
// `from` has become shorter, and otherwise leaves the fault to `to`.
static CopyResult failedSide(int from, off_t at)
{
	int error = errno;
	unsigned char byte;
	ssize_t n;
	do
		n = pread(from, &byte, 1, at);
	while (n < 0 && errno == EINTR);
	if (n < 0)
		return COPY_READ_FAILED;
	if (n == 0)
		return COPY_SHORT;
	errno = error;
	return COPY_FAILED;
}

CopyResult copyInKernel(int from, int to, uint64_t size)
{
	off_t in = 0, out = 0;
	bool first = true;
	while (size > 0) {
		ssize_t n = copy_file_range(from, &in, to, &out, size_t(size), 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && first &&
		    (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF))
			return COPY_UNSUPPORTED;
		if (n == 0)
			return COPY_SHORT;
		if (n < 0)
			return failedSide(from, in);
		size -= uint64_t(n);
		first = false;
	}
	return COPY_DONE;
}

#else

CopyResult copyInKernel(int, int, uint64_t)
{
	return COPY_UNSUPPORTED;
}

#endif
