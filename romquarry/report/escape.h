// Names as JSON strings and as XML text. Names are bytes: valid UTF-8 goes
// through, every byte that is not part of a valid sequence becomes U+FFFD.
// The text report and the messages show names through shownName
// (common/shown_name.h), which the messages below the report share.
#ifndef ROMQUARRY_REPORT_ESCAPE_H
#define ROMQUARRY_REPORT_ESCAPE_H

#include <cstddef>
#include <cstdint>
#include <string>

// What decodeUtf8 gives for a byte that starts no valid sequence.
static const uint32_t UTF8_INVALID = 0xFFFFFFFF;

// The code point that starts at byte `i` of `text` (which is before its
// end) and the number of bytes it takes: 1 with UTF8_INVALID for a byte
// that starts no valid sequence (overlong forms and surrogates included).
size_t decodeUtf8(const std::string& text, size_t i, uint32_t& codePoint);

// `text` as a JSON string, quotes included.
std::string jsonString(const std::string& text);

// `text` as XML character data (for an element or a quoted attribute),
// at most `limit` bytes long: a longer one keeps its end, after "…".
// Characters that XML cannot hold become U+FFFD.
std::string xmlText(const std::string& text, size_t limit);

#endif
