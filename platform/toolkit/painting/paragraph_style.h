#pragma once

namespace jw::ui {

enum class TextAlign { left, center, right };

// How a paragraph's lines are laid out.
struct ParagraphStyle {
  TextAlign align = TextAlign::left;
  // 0: as many lines as the text needs.
  int maxLines = 0;
  // Whether a text cut off by maxLines ends with "…".
  bool ellipsis = false;
  // Every character shows as a bullet (passwords).
  bool obscured = false;

  friend constexpr bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

}  // namespace jw::ui
