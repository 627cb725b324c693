/*
 * Converts UTF-16 to UTF-8 in two ways: unit by unit, where Utf16Assembler holds a high surrogate
 * until its low half arrives, and a whole string at once, which can also map an offset in units to
 * its byte offset. Both combine a pair the same way and drop surrogates without a partner.
 */
#include "platform/engine/win32/utf16_assembler.h"

#include "platform/engine/text/utf8.h"

namespace jw::engine::win32 {
namespace {

bool isHigh(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<std::string> Utf16Assembler::push(char16_t unit) {
  if (isHigh(unit)) {
    pendingHigh_ = unit;  // a high half after a high half replaces it
    return std::nullopt;
  }
  const char16_t high = pendingHigh_;
  pendingHigh_ = 0;
  if (isLow(unit)) {
    if (high == 0) {
      return std::nullopt;
    }
    std::string text;
    // Pair to code point: high 0xD83D and low 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    text::appendUtf8(text, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
    return text;
  }
  std::string text;
  text::appendUtf8(text, unit);
  return text;
}

std::string toUtf8(std::u16string_view text, std::size_t* unitOffset) {
  std::string out;
  std::optional<std::size_t> byteOffset;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An offset pointing at the low half of a pair is stepped over with it, as is one past the
    // end, and either ends up at the end of the result.
    if (unitOffset != nullptr && i == *unitOffset) {
      byteOffset = out.size();
    }
    const char32_t unit = text[i];
    if (isHigh(unit) && i + 1 < text.size() && isLow(text[i + 1])) {
      text::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (!isHigh(unit) && !isLow(unit)) {
      text::appendUtf8(out, unit);
    }
  }
  if (unitOffset != nullptr) {
    *unitOffset = byteOffset.value_or(out.size());
  }
  return out;
}

}  // namespace jw::engine::win32
