/*
 * Combines optional style fields: merge lays one style over another field by field, and resolved
 * fills whatever is still unset with fixed defaults.
 */
#include "platform/toolkit/painting/text_style.h"

namespace jw::ui {

TextStyle TextStyle::merge(const TextStyle& over) const {
  TextStyle s = *this;
  // take copies `theirs` only when it holds a value, so a field `over` leaves unset never clears
  // one set here; e.g. over.fontSize unset keeps this style's 16.
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) {
      mine = theirs;
    }
  };
  take(s.fontSize, over.fontSize);
  take(s.weight, over.weight);
  take(s.italic, over.italic);
  take(s.color, over.color);
  take(s.lineThrough, over.lineThrough);
  take(s.letterSpacing, over.letterSpacing);
  take(s.lineHeight, over.lineHeight);
  return s;
}

TextStyle TextStyle::resolved() const {
  return TextStyle{
      .fontSize = fontSize.value_or(14),
      .weight = weight.value_or(FontWeight::regular),
      .italic = italic.value_or(false),
      .color = color.value_or(Color{0xFF000000}),
      .lineThrough = lineThrough.value_or(false),
      .letterSpacing = letterSpacing.value_or(0),
      .lineHeight = lineHeight.value_or(0),
  };
}

}  // namespace jw::ui
