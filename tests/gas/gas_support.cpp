/*
 * Reduces object files, span lists and IPS patches to plain strings and sorted spans that a test
 * can compare directly. The checks meet in patchProblem, which parses the patch, rebuilds it from
 * the base ROM, then compares both span lists through joinSpans, so how a range is split into
 * records makes no difference. Mismatches come back as text, so a failed comparison with "" prints
 * its reason.
 */
#include "gas_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "support.h"

static uint32_t le32(const std::string& bytes, uint64_t at)
{
	uint32_t value = 0;
	// Without the cast a negative char would sign-extend over the higher bytes.
	for (int i = 3; i >= 0; i--)
		value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
	return value;
}

static uint32_t le16(const std::string& bytes, uint64_t at)
{
	return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

bool objectBytes(const std::string& elf, std::string& bytes)
{
	const uint32_t SHT_PROGBITS = 1, SHF_ALLOC = 2, SECTION_HEADER_SIZE = 40;
	bytes.clear();
	// 52 bytes is the whole ELF32 header, which keeps the fixed-offset reads below in range.
	if (elf.size() < 52 || elf.compare(0, 4, "\x7f" "ELF") != 0 || elf[4] != 1 || elf[5] != 1)
		return false;
	uint64_t table = le32(elf, 32);
	uint32_t entrySize = le16(elf, 46), count = le16(elf, 48);
	if (entrySize != SECTION_HEADER_SIZE || table + uint64_t(count) * entrySize > elf.size())
		return false;
	for (uint32_t i = 0; i < count; i++) {
		uint64_t header = table + uint64_t(i) * entrySize;
		uint32_t type = le32(elf, header + 4), flags = le32(elf, header + 8);
		uint64_t offset = le32(elf, header + 16), size = le32(elf, header + 20);
		// Skips .bss, which has a size but no bytes in the file, and unloaded sections such as
		// debug data.
		if (type != SHT_PROGBITS || !(flags & SHF_ALLOC))
			continue;
		if (offset + size > elf.size())
			return false;
		bytes.append(elf, offset, size);
	}
	return true;
}

std::vector<ByteSpan> joinSpans(std::vector<ByteSpan> spans)
{
	std::sort(spans.begin(), spans.end());
	std::vector<ByteSpan> joined;
	for (const ByteSpan& s : spans) {
		if (s.second == 0)
			continue;
		// Touching counts: {0x1000, 0x800} and {0x1800, 0x20} become {0x1000, 0x820}. The max
		// keeps the longer end when a span lies inside the one before.
		if (!joined.empty() && s.first <= joined.back().first + joined.back().second) {
			uint64_t end = std::max(joined.back().first + joined.back().second, s.first + s.second);
			joined.back().second = end - joined.back().first;
		} else {
			joined.push_back(s);
		}
	}
	return joined;
}

static std::string describe(const std::vector<ByteSpan>& spans)
{
	std::string text;
	for (const ByteSpan& s : spans)
		text += " " + std::to_string(s.first) + "+" + std::to_string(s.second);
	return text.empty() ? " (none)" : text;
}

std::string patchProblem(const std::string& patch, const std::string& rom, const std::vector<ByteSpan>& spans)
{
	bool ok = false;
	std::vector<Span> records = readPatchRecords(patch, ok);
	if (!ok)
		return "the patch is not a well-formed IPS patch";
	std::vector<ByteSpan> written;
	for (const Span& r : records) {
		if (r.first + r.second > rom.size())
			return "a record runs past the end of the base ROM";
		written.emplace_back(r.first, r.second);
	}
	if (patch != makePatch(records, rom))
		return "the records do not hold the base ROM's bytes";
	std::vector<ByteSpan> want = joinSpans(spans), got = joinSpans(written);
	if (want != got)
		return "the patch covers" + describe(got) + " instead of" + describe(want);
	return "";
}

std::string imageOfSpans(const std::string& rom, uint64_t size, const std::vector<ByteSpan>& spans)
{
	std::string image(size, '\0');
	// Keeps the image's length only while each span lies inside both strings.
	for (const ByteSpan& s : spans)
		image.replace(s.first, s.second, rom, s.first, s.second);
	return image;
}

std::string firstDifference(const std::string& a, const std::string& b)
{
	if (a == b)
		return "";
	size_t i = 0;
	// Stops at the shorter string's end: "ab" against "abc" reports byte 2.
	while (i < a.size() && i < b.size() && a[i] == b[i])
		i++;
	return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
	       std::to_string(i);
}
