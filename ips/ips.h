// The patch format, in its two variants, and the rules that follow from it.
//
// A patch is a header, records and a trailer; every number is big-endian.
// A record is an offset, a two-byte size and that many bytes of data; a size
// of 0 announces a run instead: a two-byte length and one byte, repeated
// that many times. IPS holds a record's offset in three bytes, IPS32 in
// four. The trailer is as long as an offset and is told from one by its
// value alone, so its bytes read as an offset are reserved: a record that
// started there would read as the end of the patch.
#ifndef IPS_IPS_H
#define IPS_IPS_H

#include <cstddef>
#include <cstdint>

struct IpsFormat {
	const char* name;        // as messages call it
	const char* header;      // IPS_HEADER_SIZE bytes
	const char* trailer;     // offsetWidth bytes
	size_t offsetWidth;      // bytes of a record's offset
	uint64_t maxOffset;      // the largest offset a record can start at
	uint64_t reservedOffset; // the trailer read as an offset: no record starts here
	uint64_t maxRecord;      // the largest size a record can have
};

// Both headers are this long, so the first bytes of a patch tell its variant.
static constexpr size_t IPS_HEADER_SIZE = 5;
// Bytes of a record's size, and of a run's length.
static constexpr size_t IPS_SIZE_WIDTH = 2;
// What follows a size of 0: the run's length and its value.
static constexpr size_t IPS_RUN_FIELDS_SIZE = IPS_SIZE_WIDTH + 1;

// One object each for the whole program (inline), which the patch buffer,
// the hunk list and the inline rules below all point at.
inline constexpr IpsFormat IPS_FORMAT = {"IPS", "PATCH", "EOF", 3, 0xFFFFFF, 0x454F46, 0xFFFF};
inline constexpr IpsFormat IPS32_FORMAT = {"IPS32", "IPS32", "EEOF", 4, 0xFFFFFFFF, 0x45454F46, 0xFFFF};
inline constexpr const IpsFormat* IPS_FORMATS[] = {&IPS_FORMAT, &IPS32_FORMAT};

// Room for one record's data, or one record header, of either variant.
static constexpr uint64_t IPS_MAX_RECORD =
	IPS_FORMAT.maxRecord > IPS32_FORMAT.maxRecord ? IPS_FORMAT.maxRecord : IPS32_FORMAT.maxRecord;
static constexpr size_t IPS_MAX_RECORD_HEADER_SIZE =
	(IPS_FORMAT.offsetWidth > IPS32_FORMAT.offsetWidth ? IPS_FORMAT.offsetWidth : IPS32_FORMAT.offsetWidth) +
	IPS_SIZE_WIDTH;

constexpr size_t ipsTrailerSize(const IpsFormat& format)
{
	return format.offsetWidth;
}

constexpr size_t ipsRecordHeaderSize(const IpsFormat& format)
{
	return format.offsetWidth + IPS_SIZE_WIDTH;
}

// One past the last byte that a record can reach.
constexpr uint64_t ipsMaxEnd(const IpsFormat& format)
{
	return format.maxOffset + format.maxRecord;
}

// Whether a record can start at `offset`, the reserved offset aside.
constexpr bool ipsOffsetFits(const IpsFormat& format, uint64_t offset)
{
	return offset <= format.maxOffset;
}

// Whether a record of `size` bytes at `offset` can be written and read back.
constexpr bool ipsRecordFits(const IpsFormat& format, uint64_t offset, uint64_t size)
{
	return size >= 1 && size <= format.maxRecord && ipsOffsetFits(format, offset) && offset != format.reservedOffset;
}

// The length of the first record of a span of `rest` bytes from `start`:
// all of it where it fits one record; otherwise a full record, cut one byte
// short where the next would start at the reserved offset (it takes that
// byte and starts just before), or cut where the next would start beyond
// maxOffset (it starts at maxOffset).
constexpr uint64_t ipsFirstRecord(const IpsFormat& format, uint64_t start, uint64_t rest)
{
	if (rest <= format.maxRecord)
		return rest;
	uint64_t end = start + format.maxRecord;
	if (end == format.reservedOffset)
		return format.maxRecord - 1;
	if (end > format.maxOffset)
		return format.maxOffset - start;
	return format.maxRecord;
}

// Whether a record starting at `next` may be joined onto the end of the
// record of `size` bytes at `offset`: it must start where that one ends, and
// that one must be neither full nor the record cut short of the reserved
// offset, which stays apart from the record after it.
constexpr bool ipsJoinable(const IpsFormat& format, uint64_t offset, uint64_t size, uint64_t next)
{
	return offset + size == next && size != format.maxRecord &&
	       !(size == format.maxRecord - 1 && next == format.reservedOffset - 1);
}

enum IpsSpanCheck {
	IPS_SPAN_FITS,
	IPS_SPAN_OFFSET_BEYOND, // its offset is beyond maxOffset
	IPS_SPAN_END_BEYOND,    // its end is beyond ipsMaxEnd
};

struct IpsSpan {
	uint64_t start;
	uint64_t size;
};

// Where the records carry the span of `size` bytes at `offset`: from there,
// or, from the reserved offset, one byte earlier and one byte longer. The
// offset is tested as given, the end once moved.
constexpr IpsSpanCheck ipsPlaceSpan(const IpsFormat& format, uint64_t offset, uint64_t size, IpsSpan& span)
{
	if (!ipsOffsetFits(format, offset))
		return IPS_SPAN_OFFSET_BEYOND;
	uint64_t start = offset == format.reservedOffset ? offset - 1 : offset;
	uint64_t extra = offset - start;
	// size + extra > ipsMaxEnd - start, without wrapping.
	if (size > ipsMaxEnd(format) - start - extra)
		return IPS_SPAN_END_BEYOND;
	span = IpsSpan{start, size + extra};
	return IPS_SPAN_FITS;
}

// A big-endian number of `width` bytes.
constexpr uint64_t ipsDecodeNumber(const unsigned char* bytes, size_t width)
{
	uint64_t value = 0;
	for (size_t i = 0; i < width; i++)
		value = value << 8 | bytes[i];
	return value;
}

// The header of a record of `size` bytes at `offset`, which ipsRecordFits;
// returns its length. The whole buffer is written, the header first.
inline size_t ipsEncodeRecordHeader(const IpsFormat& format, uint64_t offset, uint64_t size,
                                    unsigned char header[IPS_MAX_RECORD_HEADER_SIZE])
{
	size_t n = ipsRecordHeaderSize(format);
	static_assert(IPS_MAX_RECORD_HEADER_SIZE <= 8, "a record header fits 64 bits");
	// Offset and size as one number, shifted so that its first byte is the
	// buffer's first.
	uint64_t value = (offset << (8 * IPS_SIZE_WIDTH) | size) << (8 * (IPS_MAX_RECORD_HEADER_SIZE - n));
	for (size_t i = 0; i < IPS_MAX_RECORD_HEADER_SIZE; i++)
		header[i] = static_cast<unsigned char>(value >> (8 * (IPS_MAX_RECORD_HEADER_SIZE - 1 - i)));
	return n;
}

// A record's offset from the first offsetWidth bytes of `bytes`; the
// trailer reads as the reserved offset.
constexpr uint32_t ipsDecodeOffset(const IpsFormat& format, const unsigned char* bytes)
{
	return static_cast<uint32_t>(ipsDecodeNumber(bytes, format.offsetWidth));
}

// A record's size, or a run's length, from the first IPS_SIZE_WIDTH bytes.
constexpr uint32_t ipsDecodeSize(const unsigned char* bytes)
{
	return static_cast<uint32_t>(ipsDecodeNumber(bytes, IPS_SIZE_WIDTH));
}

// The variant whose header the IPS_HEADER_SIZE bytes at `bytes` are, or
// null for neither.
inline const IpsFormat* ipsFormatOfHeader(const unsigned char* bytes)
{
	for (const IpsFormat* format : IPS_FORMATS) {
		size_t i = 0;
		while (i < IPS_HEADER_SIZE && bytes[i] == static_cast<unsigned char>(format->header[i]))
			i++;
		if (i == IPS_HEADER_SIZE)
			return format;
	}
	return nullptr;
}

// What the two variants must agree with: the fields' widths give the limits
// and the trailer gives the reserved offset.
constexpr size_t ipsTextLength(const char* text)
{
	size_t n = 0;
	while (text[n] != '\0')
		n++;
	return n;
}

constexpr bool ipsFormatConsistent(const IpsFormat& format)
{
	uint64_t trailer = 0;
	for (size_t i = 0; format.trailer[i] != '\0'; i++)
		trailer = trailer << 8 | static_cast<unsigned char>(format.trailer[i]);
	return ipsTextLength(format.header) == IPS_HEADER_SIZE && ipsTextLength(format.trailer) == format.offsetWidth &&
	       format.offsetWidth < 8 && format.maxOffset == (uint64_t{1} << (8 * format.offsetWidth)) - 1 &&
	       format.maxRecord == (uint64_t{1} << (8 * IPS_SIZE_WIDTH)) - 1 && format.reservedOffset == trailer &&
	       format.maxOffset <= UINT32_MAX;
}

static_assert(ipsFormatConsistent(IPS_FORMAT), "IPS: fields, limits and trailer disagree");
static_assert(ipsFormatConsistent(IPS32_FORMAT), "IPS32: fields, limits and trailer disagree");

#endif
