// An IPS patch read into memory and checked against the image it is for,
// before anything is written: every record must lie inside the image.
#ifndef ROMSPLICE_PATCH_H
#define ROMSPLICE_PATCH_H

#include <cstdint>
#include <cstdio>

#include "ips/ips.h"

struct PatchBuffer {
	int fd;               // where more bytes come from; -1 once there are no more
	unsigned char* bytes; // what has been read, from the header on
	uint64_t size;        // how much has been read
	uint64_t capacity;
	uint64_t end;         // once checked: one past the trailer
	const IpsFormat* format = &IPS_FORMAT; // the variant its header names
};

// One record: `length` bytes at `offset`, taken from `data`, or for a run
// (a size field of 0) `length` copies of `value`.
struct PatchRecord {
	uint32_t offset;
	uint32_t length;
	const unsigned char* data;
	bool run;
	unsigned char value;
};

// Starts reading `patch` and tells its variant by its header: "read
// magic\n" when it holds fewer than IPS_HEADER_SIZE bytes, "malformed IPS
// patch\n" when they are the header of neither.
void readPatchHeader(PatchBuffer& patch, FILE* stream);

// Reads the records up to the trailer, as the format defines them (a byte
// past the end of the patch reads as 0xFF), and checks that each lies within
// an image of `imageSize` bytes: "segment extends past end of ROM\n"
// otherwise, or "read segment\n" where data are missing.
void checkPatchRecords(PatchBuffer& patch, uint64_t imageSize);

// The next record of a checked patch from `at` on, which it moves past the
// record; false at the trailer.
bool nextPatchRecord(const PatchBuffer& patch, uint64_t& at, PatchRecord& record);

void releasePatch(PatchBuffer& patch);

#endif
