// Copying a file into another inside the kernel, where the system can.
#ifndef ROMSPLICE_KERNEL_COPY_H
#define ROMSPLICE_KERNEL_COPY_H

#include <cstdint>

enum CopyResult {
	COPY_DONE,
	COPY_UNSUPPORTED, // nothing was copied: the system or the pair of files can't
	COPY_SHORT,       // `from` ended early
	COPY_READ_FAILED, // reading `from` failed; errno says why
	COPY_FAILED,      // a write to `to` failed; errno says why
};

// Copies the first `size` bytes of `from` to the same place in `to`.
CopyResult copyInKernel(int from, int to, uint64_t size);

#endif
