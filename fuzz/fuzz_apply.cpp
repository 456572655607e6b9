// The applier's record loop on arbitrary patch bytes (those after the
// header), against images of several sizes, compared with a simple model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "romsplice/apply.h"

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
			for (uint32_t i = 0; i < run; i++)
				image[offset + i] = value;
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
	for (uint64_t n : IMAGE_SIZES) {
		std::vector<unsigned char> image(n + GUARD);
		for (size_t i = 0; i < image.size(); i++)
			image[i] = static_cast<unsigned char>(i * 7 + 3);
		std::vector<unsigned char> expected(image.begin(), image.begin() + long(n));
		const std::vector<unsigned char> original = expected;
		std::vector<unsigned char> guard(image.begin() + long(n), image.end());

		FILE* patch = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : fopen("/dev/null", "rb");
		if (!patch)
			abort();
		std::vector<unsigned char> touched(n / IMAGE_BLOCK_SIZE + 2);
		RomImage rom{image.data(), n, touched.data(), false};
		std::string message;
		try {
			applyIpsPatch(rom, patch);
		} catch (const FuzzFailure& f) {
			message = f.message;
		}
		fclose(patch);

		if (!std::equal(guard.begin(), guard.end(), image.begin() + long(n)))
			abort(); // wrote outside the image
		std::string expectedMessage = model(expected, data, size);
		if (message != expectedMessage)
			abort();
		if (message.empty() && !std::equal(expected.begin(), expected.end(), image.begin()))
			abort();
		// Every changed byte lies in a block marked as touched.
		for (uint64_t block = 0; message.empty() && block * IMAGE_BLOCK_SIZE < n; block++) {
			uint64_t start = block * IMAGE_BLOCK_SIZE;
			uint64_t length = n - start < IMAGE_BLOCK_SIZE ? n - start : IMAGE_BLOCK_SIZE;
			if (!touched[block] && memcmp(&image[start], &original[start], length) != 0)
				abort();
		}
	}
	return 0;
}
