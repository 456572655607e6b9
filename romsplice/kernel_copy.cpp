/*
 * Copies through explicit offsets, so neither descriptor's own file position moves; without kernel
 * support a stub reports COPY_UNSUPPORTED.
 */
#include "romsplice/kernel_copy.h"

#include "common/platform.h"

#if ROMTOOLS_KERNEL_COPY

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

CopyResult copyInKernel(int from, int to, uint64_t size)
{
	off_t in = 0, out = 0;
	bool first = true;
	while (size > 0) {
		ssize_t n = copy_file_range(from, &in, to, &out, size_t(size), 0);
		if (n < 0 && errno == EINTR)
			continue;
		// These errors count as unsupported only before any bytes have moved, since
		// COPY_UNSUPPORTED promises that nothing was copied.
		if (n < 0 && first &&
		    (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF))
			return COPY_UNSUPPORTED;
		if (n == 0)
			return COPY_SHORT;
		if (n < 0)
			return errno == EIO ? COPY_SHORT : COPY_FAILED;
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
