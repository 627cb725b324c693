#pragma once

#include <optional>

#include "platform/toolkit/painting/color.h"

namespace jw::ui {

enum class FontWeight { regular, medium, bold };

// How text looks. Every field is optional: a style given to a text is laid over the style its
// place inherits (merge()), and what neither sets takes the defaults of resolved().
struct TextStyle {
  std::optional<double> fontSize{};
  std::optional<FontWeight> weight{};
  std::optional<bool> italic{};
  std::optional<Color> color{};
  std::optional<bool> lineThrough{};
  // Logical pixels added after every character.
  std::optional<double> letterSpacing{};
  // Height of a line in logical pixels; unset keeps the font's own.
  std::optional<double> lineHeight{};

  // This style with every field that `over` sets taken from `over`.
  TextStyle merge(const TextStyle& over) const;
  // Every field set: 14 px, regular, upright, opaque black, no line, no extra spacing.
  TextStyle resolved() const;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace jw::ui
