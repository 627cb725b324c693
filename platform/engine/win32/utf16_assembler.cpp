#include "platform/engine/win32/utf16_assembler.h"

namespace jw::engine::win32 {
namespace {

bool isHigh(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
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
    append(text, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
    return text;
  }
  std::string text;
  append(text, unit);
  return text;
}

std::string toUtf8(std::u16string_view text, std::size_t* unitOffset) {
  std::string out;
  std::optional<std::size_t> byteOffset;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (unitOffset != nullptr && i == *unitOffset) {
      byteOffset = out.size();
    }
    const char32_t unit = text[i];
    if (isHigh(unit) && i + 1 < text.size() && isLow(text[i + 1])) {
      append(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (!isHigh(unit) && !isLow(unit)) {
      append(out, unit);
    }
  }
  if (unitOffset != nullptr) {
    *unitOffset = byteOffset.value_or(out.size());
  }
  return out;
}

}  // namespace jw::engine::win32
