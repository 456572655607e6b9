// The applier's patch reading and checking on arbitrary patch bytes (those
// after the header), against images of several sizes, and applying what
// passes, compared with a simple model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "romsplice/apply.h"
#include "romsplice/patch.h"

static const size_t GUARD = 64;
static const uint64_t IMAGE_SIZES[] = {0, 1, 5, 256, 0x1003, 0x10001};

// Reads the patch as an index into the bytes: a byte past the end reads as
// 0xFF, as a missing header byte does. Returns the failure message, or ""
// when the trailer was reached.
static std::string model(std::vector<unsigned char>& image, const uint8_t* data, size_t size)
{
	size_t at = 0;
	auto next = [&]() -> uint32_t { return at < size ? data[at++] : 0xFF; };
	for (;;) {
		uint32_t offset = next() << 16;
		offset |= next() << 8;
		offset |= next();
		if (offset == 0x454F46)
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The whole patch in memory, as if read to its end.
	std::vector<unsigned char> bytes(5 + size);
	memcpy(bytes.data(), "PATCH", 5);
	if (size)
		memcpy(bytes.data() + 5, data, size);
	for (uint64_t n : IMAGE_SIZES) {
		PatchBuffer patch{-1, bytes.data(), bytes.size(), bytes.size(), 0};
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
		if (message != model(expected, data, size))
			abort();
		if (!message.empty())
			continue;
		image.assign(pattern.begin(), pattern.begin() + long(n));
		image.resize(n + GUARD, 0xA5);
		if (patch.end > bytes.size())
			abort();
		applyIpsPatch(image.data(), patch);
		for (size_t i = n; i < n + GUARD; i++) {
			if (image[i] != 0xA5)
				abort(); // wrote outside the image
		}
		if (n && memcmp(expected.data(), image.data(), n) != 0)
			abort();
	}
	return 0;
}
