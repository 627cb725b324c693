#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace jw::text {

struct DecodedCodePoint {
  char32_t codePoint = 0;
  // Bytes the code point took in the text (1 to 4).
  std::size_t length = 0;
};

// The code point that starts at `offset` (< text.size()). A malformed or truncated sequence, an
// overlong form or an encoded surrogate decodes as U+FFFD taking one byte, so decoding always
// moves on and never reads past the end.
DecodedCodePoint decodeUtf8(std::string_view text, std::size_t offset);

void appendUtf8(std::string& out, char32_t codePoint);

// `offset` moved back to the start of the code point it falls in, and clamped to the text.
std::size_t codePointBoundaryAtOrBefore(std::string_view text, std::size_t offset);

}  // namespace jw::text
