#pragma once

#include <algorithm>
#include <cstddef>

namespace jw::ui {

// A span of text, [start, end) in UTF-8 byte offsets.
struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;

  bool empty() const { return start == end; }
  std::size_t length() const { return end - start; }
  bool operator==(const TextRange&) const = default;
};

// The selection of an edited text: `anchor` stays where a selection started, `cursor` moves
// with the caret. Collapsed, it is just the caret.
struct TextSelection {
  std::size_t anchor = 0;
  std::size_t cursor = 0;

  static TextSelection caret(std::size_t offset) { return {offset, offset}; }
  bool collapsed() const { return anchor == cursor; }
  std::size_t start() const { return std::min(anchor, cursor); }
  std::size_t end() const { return std::max(anchor, cursor); }
  TextRange range() const { return {start(), end()}; }
  bool operator==(const TextSelection&) const = default;
};

}  // namespace jw::ui
