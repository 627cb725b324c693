#pragma once

#include <cstddef>
#include <string_view>

namespace jw::ui::utf8 {

// One code point of UTF-8 text. A byte that does not start a well-formed sequence reads as
// U+FFFD of length 1, so every byte of any text belongs to exactly one unit.
struct CodePoint {
  char32_t value;
  std::size_t length;
};

// The unit starting at `offset` (< text.size()).
CodePoint decodeAt(std::string_view text, std::size_t offset);
// The unit ending just before `offset` (> 0), and where it starts.
std::size_t previousCodePoint(std::string_view text, std::size_t offset);
std::size_t nextCodePoint(std::string_view text, std::size_t offset);
// The nearest code-point boundary at or before `offset`, clamped to the text.
std::size_t floorToCodePoint(std::string_view text, std::size_t offset);
bool isCodePointBoundary(std::string_view text, std::size_t offset);
// Code points counted as decodeAt reads them.
std::size_t codePointCount(std::string_view text);

}  // namespace jw::ui::utf8
