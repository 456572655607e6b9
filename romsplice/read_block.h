// Reading a descriptor into a block of memory that grows as it fills: the
// patch, read as far as its records need, and a ROM that is not a regular
// file, read to its end.
#ifndef ROMSPLICE_READ_BLOCK_H
#define ROMSPLICE_READ_BLOCK_H

#include <cstdint>

struct GrowingBlock {
	unsigned char* bytes; // from malloc or allocateLarge
	uint64_t size;        // how much has been read
	uint64_t capacity;
};

enum BlockRead {
	BLOCK_HOLDS,       // the block holds as much as was asked for
	BLOCK_ENDED,       // the descriptor ended first
	BLOCK_READ_FAILED, // a read failed first; errno says why
	BLOCK_NO_MEMORY,   // the block could not grow; it holds what it held
};

// Reads from `fd` into `block` until it holds `upTo` bytes, doubling it
// when it is full but never past `most` bytes (at least `upTo`).
BlockRead readIntoBlock(int fd, GrowingBlock& block, uint64_t upTo, uint64_t most);

#endif
