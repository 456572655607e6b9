// The IPS patch format: "PATCH", records of (3-byte offset, 2-byte size,
// data), "EOF". All numbers are big-endian.
#ifndef IPS_IPS_H
#define IPS_IPS_H

#include <cstddef>
#include <cstdint>

static const char IPS_HEADER[] = "PATCH";
static const size_t IPS_HEADER_SIZE = 5;
static const char IPS_TRAILER[] = "EOF";
static const size_t IPS_TRAILER_SIZE = 3;

static const uint32_t IPS_MAX_OFFSET = 0xFFFFFF;
static const uint32_t IPS_MAX_RECORD = 0xFFFF;
// The trailer's bytes read as an offset; no record may start here.
static const uint32_t IPS_EOF_OFFSET = 0x454F46;

// One past the last byte that any record can reach.
static const uint64_t IPS_MAX_END = uint64_t{IPS_MAX_OFFSET} + IPS_MAX_RECORD;
// Where a record that would start at IPS_EOF_OFFSET starts instead.
static const uint32_t IPS_EOF_SUBSTITUTE = IPS_EOF_OFFSET - 1;

static const size_t IPS_RECORD_HEADER_SIZE = 5;

// The length of the first record of a span of `rest` bytes from `start`:
// at most IPS_MAX_RECORD, and cut short where the next record would
// otherwise start at IPS_EOF_OFFSET (it starts at IPS_EOF_SUBSTITUTE
// instead) or above IPS_MAX_OFFSET (it starts at IPS_MAX_OFFSET).
inline uint64_t ipsFirstRecord(uint64_t start, uint64_t rest)
{
	if (rest <= IPS_MAX_RECORD)
		return rest;
	uint64_t end = start + IPS_MAX_RECORD;
	if (end == IPS_EOF_OFFSET)
		return IPS_EOF_SUBSTITUTE - start;
	if (end > IPS_MAX_OFFSET)
		return IPS_MAX_OFFSET - start;
	return IPS_MAX_RECORD;
}

// Whether a record of `size` bytes at `offset` can be written and read back.
inline bool ipsRecordFits(uint64_t offset, uint64_t size)
{
	return size >= 1 && size <= IPS_MAX_RECORD && offset <= IPS_MAX_OFFSET && offset != IPS_EOF_OFFSET;
}

inline void encodeRecordHeader(uint32_t offset, uint32_t size,
                               unsigned char header[IPS_RECORD_HEADER_SIZE])
{
	header[0] = static_cast<unsigned char>(offset >> 16);
	header[1] = static_cast<unsigned char>(offset >> 8);
	header[2] = static_cast<unsigned char>(offset);
	header[3] = static_cast<unsigned char>(size >> 8);
	header[4] = static_cast<unsigned char>(size);
}

// getc() results may be passed straight in: EOF (-1) reads as 0xFF.
inline uint32_t decodeRecordOffset(int b0, int b1, int b2)
{
	return (uint32_t(b0 & 0xFF) << 16) | (uint32_t(b1 & 0xFF) << 8) | uint32_t(b2 & 0xFF);
}

inline uint32_t decodeRecordSize(int b3, int b4)
{
	return (uint32_t(b3 & 0xFF) << 8) | uint32_t(b4 & 0xFF);
}

#endif
