/*
 * Decodes and encodes UTF-8 one code point at a time for the text code. decodeUtf8 reads the lead
 * byte for the sequence length and payload bits, then folds in six bits per continuation byte; any
 * flaw becomes a one-byte U+FFFD. appendUtf8 writes the reverse, and codePointBoundaryAtOrBefore
 * uses decodeUtf8 to find where a code point starts.
 */
#include "platform/engine/text/utf8.h"

namespace jw::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx.
bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

DecodedCodePoint decodeUtf8(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // The lead byte's high bits give the length. minimum is the smallest value that length may
  // carry, so overlong forms can be caught.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    // A stray continuation byte or a lead above F7 stands alone as U+FFFD.
    return {kReplacement, 1};
  }
  if (offset + length > text.size()) {
    return {kReplacement, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!isContinuation(byte)) {
      return {kReplacement, 1};
    }
    // Example: C3 A9 starts with value 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
    value = (value << 6) | (byte & 0x3F);
  }
  // C0 80 decodes to 0, which is below the two-byte minimum 0x80, so it is rejected as overlong.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {kReplacement, 1};
  }
  return {value, length};
}

void appendUtf8(std::string& out, char32_t codePoint) {
  // Out-of-range values and lone surrogates are written as U+FFFD, so the output stays valid
  // UTF-8.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacement;
  }
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::size_t codePointBoundaryAtOrBefore(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) {
    return text.size();
  }
  // At most three continuation bytes belong to one code point; further back they are malformed
  // and each stands alone.
  std::size_t start = offset;
  while (start > 0 && offset - start < 3 &&
         isContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  if (start == offset) {
    return offset;
  }
  // Example: in C3 A9, offset 1 steps back to 0. The code point there takes 2 bytes and reaches
  // past 1, so 0 is returned. If the byte there decodes as a single bad byte, offset stands.
  const DecodedCodePoint decoded = decodeUtf8(text, start);
  return start + decoded.length > offset ? start : offset;
}

}  // namespace jw::text
