/*
 * Strict UTF-8 decoding in both directions, plus encoding; decodeBefore walks back to a lead byte
 * and reuses decode, so both directions accept exactly the same sequences.
 */
#include "text/utf8.h"

namespace jotwell::utf8 {
namespace {
constexpr Decoded kInvalid{0xFFFD, 1, false};

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}
}  // namespace

Decoded decode(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    return {lead, 1, true};
  }
  std::size_t length;
  char32_t codePoint;
  char32_t minimum;
  // Example: C3 A9 has a lead of the form 110xxxxx, so length 2 and bits 0x03; with A9's low bits
  // 0x29 it gives (0x03 << 6) | 0x29 = U+00E9.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  // A sequence cut off by the end of the text is ill-formed.
  if (text.size() - pos < length) {
    return kInvalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(byte)) {
      return kInvalid;
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // C0 80 decodes to 0, below the minimum 0x80, so this overlong form is refused.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return kInvalid;
  }
  return {codePoint, length, true};
}

Decoded decodeBefore(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  // Steps back over at most three continuation bytes, since no sequence is longer than four.
  while (start > 0 && end - start < 4 && isContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  const Decoded decoded = decode(text, start);
  // A sequence that does not end exactly at `end`, whether longer or shorter, leaves the last byte
  // as one invalid unit.
  if (decoded.valid && start + decoded.length == end) {
    return decoded;
  }
  return kInvalid;
}

std::size_t encode(char32_t codePoint, char* out) {
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

}  // namespace jotwell::utf8
