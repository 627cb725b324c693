#pragma once

#include <string>

#include "platform/toolkit/painting/text_style.h"

namespace jw::ui {

// Which typeface draws a span: text, or one of the two Material icon styles, whose code points
// are the icons'.
enum class FontFamily { text, icons, iconsOutlined };

// A run of text in one style within a paragraph.
struct TextSpan {
  std::string text{};
  TextStyle style{};
  FontFamily family = FontFamily::text;

  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

}  // namespace jw::ui
