/*
 * Reads a descriptor into a block until it holds enough, and tells the end, a failed read and a
 * lack of memory apart.
 */
#include "romsplice/read_block.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

BlockRead readIntoBlock(int fd, GrowingBlock& block, uint64_t upTo, uint64_t most)
{
	assert(most >= upTo);
	while (block.size < upTo) {
		if (block.size == block.capacity) {
			uint64_t grown = block.capacity * 2 < most ? block.capacity * 2 : most;
			void* moved = grown <= SIZE_MAX ? realloc(block.bytes, size_t(grown)) : nullptr;
			if (!moved)
				return BLOCK_NO_MEMORY;
			block.bytes = static_cast<unsigned char*>(moved);
			block.capacity = grown;
		}
		// Reads into all the free room, so `size` may go past `upTo`, though never past
		// `capacity`.
		ssize_t n = read(fd, block.bytes + block.size, size_t(block.capacity - block.size));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			return BLOCK_READ_FAILED;
		if (n == 0)
			return BLOCK_ENDED;
		block.size += uint64_t(n);
	}
	return BLOCK_HOLDS;
}
