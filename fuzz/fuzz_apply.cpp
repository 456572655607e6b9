// The applier's patch reading and checking on arbitrary patch bytes (those
// after the header, read as IPS and as IPS32), against images of several
// sizes, and applying what passes, compared with a simple model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "romsplice/apply.h"
#include "romsplice/paint.h"
#include "romsplice/patch.h"
#include "romsplice/window_index.h"

static const size_t GUARD = 64;
static const uint64_t IMAGE_SIZES[] = {0, 1, 5, 256, 0x1003, 0x10001};

// The two variants, written out here apart from the code under test.
struct Variant {
	const char* header;
	int offsetBytes;
	uint32_t trailer; // the trailer read as an offset
	const IpsFormat* format;
};
static const Variant VARIANTS[] = {{"PATCH", 3, 0x454F46, &IPS_FORMAT}, {"IPS32", 4, 0x45454F46, &IPS32_FORMAT}};

// Reads the patch as an index into the bytes: a byte past the end reads as
// 0xFF, as a missing header byte does. Returns the failure message, or ""
// when the trailer was reached.
static std::string model(const Variant& variant, std::vector<unsigned char>& image, const uint8_t* data, size_t size)
{
	size_t at = 0;
	auto next = [&]() -> uint32_t { return at < size ? data[at++] : 0xFF; };
	for (;;) {
		uint32_t offset = 0;
		for (int i = 0; i < variant.offsetBytes; i++)
			offset = offset << 8 | next();
		if (offset == variant.trailer)
			return "";
		uint32_t length = next() << 8;
		length |= next();
		if (length == 0) {
			if (size - (at < size ? at : size) < 3)
				return "read segment\n";
			uint32_t run = uint32_t(data[at]) << 8 | data[at + 1];
			unsigned char value = data[at + 2];
			at += 3;
			if (offset + uint64_t(run) > image.size())
				return "segment extends past end of ROM\n";
			if (run)
				memset(image.data() + offset, value, run);
			continue;
		}
		if (offset + uint64_t(length) > image.size())
			return "segment extends past end of ROM\n";
		if (size - (at < size ? at : size) < length)
			return "read segment\n";
		memcpy(&image[offset], data + at, length);
		at += length;
	}
}

// Aborts unless painting the patch a window at a time over `original`, for
// windows of several sizes, gives `expected` inside an image of `n` bytes,
// marks exactly the bytes that changed or that some record covers, and
// keeps every mark inside the span it reports; and that the records the
// window index lists for each window paint it the same.
static void checkWindows(const PatchBuffer& patch, const std::vector<unsigned char>& original, uint64_t n,
                         const std::vector<unsigned char>& expected)
{
	// Small windows only on small images: each window reads every record.
	for (uint64_t size : {uint64_t(n <= 0x100 ? 3 : 0x101), uint64_t(0x1000)}) {
		std::vector<unsigned char> bytes(size), listedBytes(size);
		std::vector<uint64_t> covered(coverageWords(size)), listedCovered(coverageWords(size));
		WindowIndex index;
		uint64_t reach = patchReach(patch);
		if (!newWindowIndex(index, patch, size, reach))
			abort();
		for (uint64_t start = 0; start < n; start += size) {
			uint64_t length = n - start < size ? n - start : size;
			memcpy(bytes.data(), &original[start], length);
			std::fill(covered.begin(), covered.end(), 0);
			PatchWindow window{bytes.data(), covered.data(), start, length};
			uint64_t first, last;
			paintWindow(patch, window, first, last);
			if (first > last || last > length)
				abort();
			const uint64_t* positions;
			size_t count;
			if (start < reach && windowRecords(index, patch, start / size, positions, count)) {
				memcpy(listedBytes.data(), &original[start], length);
				std::fill(listedCovered.begin(), listedCovered.end(), 0);
				PatchWindow listed{listedBytes.data(), listedCovered.data(), start, length};
				uint64_t listedFirst, listedLast;
				paintListed(patch, listed, positions, count, listedFirst, listedLast);
				if (!std::equal(bytes.begin(), bytes.begin() + long(length), listedBytes.begin()) ||
				    listedCovered != covered)
					abort();
			}
			for (uint64_t i = 0; i < length; i++) {
				if (bytes[i] != expected[start + i])
					abort();
				bool marked = isCovered(covered.data(), i);
				if (marked && (i < first || i >= last))
					abort();
				if (!marked && bytes[i] != original[start + i])
					abort();
			}
		}
		releaseWindowIndex(index);
	}
}

// The bytes after the header, read as each variant's records.
static void checkVariant(const Variant& variant, const uint8_t* data, size_t size)
{
	// The whole patch in memory, as if read to its end.
	std::vector<unsigned char> bytes(5 + size);
	memcpy(bytes.data(), variant.header, 5);
	if (size)
		memcpy(bytes.data() + 5, data, size);
	for (uint64_t n : IMAGE_SIZES) {
		PatchBuffer patch{-1, bytes.data(), bytes.size(), bytes.size(), 0, variant.format};
		std::string message;
		try {
			checkPatchRecords(patch, n);
		} catch (const FuzzFailure& f) {
			message = f.message;
		}
		static const std::vector<unsigned char> pattern = [] {
			std::vector<unsigned char> bytes(IMAGE_SIZES[5]);
			for (size_t i = 0; i < bytes.size(); i++)
				bytes[i] = static_cast<unsigned char>(i * 7 + 3);
			return bytes;
		}();
		// Reused from run to run: filling them afresh is most of the cost.
		static std::vector<unsigned char> expected, image;
		expected.assign(pattern.begin(), pattern.begin() + long(n));
		if (message != model(variant, expected, data, size))
			abort();
		if (!message.empty())
			continue;
		image.assign(pattern.begin(), pattern.begin() + long(n));
		image.resize(n + GUARD, 0xA5);
		if (patch.end > bytes.size())
			abort();
		applyIpsPatch(image.data(), n, patch);
		for (size_t i = n; i < n + GUARD; i++) {
			if (image[i] != 0xA5)
				abort(); // wrote outside the image
		}
		if (n && memcmp(expected.data(), image.data(), n) != 0)
			abort();
		checkWindows(patch, pattern, n, expected);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	for (const Variant& variant : VARIANTS)
		checkVariant(variant, data, size);
	return 0;
}
