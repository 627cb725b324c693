/*
 * Steps through UTF-8 byte offsets one unit at a time. decodeAt validates each sequence, reading
 * every malformed byte as a one-byte U+FFFD, so stepping forward or back always lands on a unit
 * boundary; the other functions walk or test offsets through it and leadBefore.
 */
#include "platform/toolkit/widgets/editing/utf8_offsets.h"

namespace jw::ui::utf8 {
namespace {

constexpr CodePoint kInvalid{0xFFFD, 1};

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The lead byte a continuation byte at `offset` belongs to, looking back at most three bytes;
// `offset` itself when there is none.
std::size_t leadBefore(std::string_view text, std::size_t offset) {
  std::size_t p = offset;
  // At most three steps back, since a unit is at most four bytes, and never past offset 0.
  while (p > 0 && offset - p < 3 && isContinuation(static_cast<unsigned char>(text[p]))) {
    --p;
  }
  // Still on a continuation byte means no lead is in reach, so the byte stands alone.
  return isContinuation(static_cast<unsigned char>(text[p])) ? offset : p;
}

}  // namespace

CodePoint decodeAt(std::string_view text, std::size_t offset) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  // A sequence cut off by the end of the text reads as one invalid byte.
  if (text.size() - offset < length) {
    return kInvalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) {
      return kInvalid;
    }
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Rejects overlong forms, values past U+10FFFF and surrogates: C0 80 decodes to 0, below minimum
  // 0x80, so it reads as two invalid units.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kInvalid;
  }
  return {value, length};
}

std::size_t previousCodePoint(std::string_view text, std::size_t offset) {
  const std::size_t lead = leadBefore(text, offset - 1);
  // A lead counts only if its unit ends exactly at offset. For text E2 82 and offset 2, the lead
  // at 0 is truncated and reads as length 1, so the previous unit is the lone 82 at 1.
  return lead + decodeAt(text, lead).length == offset ? lead : offset - 1;
}

std::size_t nextCodePoint(std::string_view text, std::size_t offset) {
  return offset + decodeAt(text, offset).length;
}

bool isCodePointBoundary(std::string_view text, std::size_t offset) {
  // 0 and the end are boundaries; offsets past the end are not.
  if (offset == 0 || offset >= text.size()) {
    return offset <= text.size();
  }
  if (!isContinuation(static_cast<unsigned char>(text[offset]))) {
    return true;
  }
  const std::size_t lead = leadBefore(text, offset);
  // A continuation byte is a boundary when it has no lead in reach or its lead's unit ends at or
  // before it.
  return lead == offset || lead + decodeAt(text, lead).length <= offset;
}

std::size_t floorToCodePoint(std::string_view text, std::size_t offset) {
  offset = offset < text.size() ? offset : text.size();
  while (!isCodePointBoundary(text, offset)) {
    --offset;
  }
  return offset;
}

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  // Steps by decoded length, so each invalid byte counts once.
  for (std::size_t offset = 0; offset < text.size(); offset = nextCodePoint(text, offset)) {
    ++count;
  }
  return count;
}

}  // namespace jw::ui::utf8
