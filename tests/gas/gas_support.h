// Helpers for the tests that hold romquarry --gas against the GNU assembler:
// finding the assembler, the bytes an object file holds, and what a patch
// sets.
#ifndef TESTS_GAS_SUPPORT_H
#define TESTS_GAS_SUPPORT_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using ByteSpan = std::pair<uint64_t, uint64_t>; // offset, size


// The contents of every allocated section with bytes in a 32-bit
// little-endian ELF object (.text, .data, .rodata...), in section header
// order, one after the other; false when `elf` is not such an object.
bool objectBytes(const std::string& elf, std::string& bytes);

// The spans sorted, with those that overlap or touch joined.
std::vector<ByteSpan> joinSpans(std::vector<ByteSpan> spans);

// "" when `patch` (IPS) writes exactly the bytes of `rom` that `spans`
// cover, nothing else; otherwise the first thing that is wrong.
std::string patchProblem(const std::string& patch, const std::string& rom, const std::vector<ByteSpan>& spans);

// `size` zero bytes with the bytes of `rom` in each span.
std::string imageOfSpans(const std::string& rom, uint64_t size, const std::vector<ByteSpan>& spans);

// "" when `a` equals `b`, otherwise where they first differ.
std::string firstDifference(const std::string& a, const std::string& b);

#endif
