#pragma once

#include <cstdint>

namespace jw::ui {

// The Unicode grapheme-cluster break property, in the order the generated table numbers it.
enum class GraphemeBreak : std::uint8_t {
  other,
  cr,
  lf,
  control,
  extend,
  zwj,
  regionalIndicator,
  prepend,
  spacingMark,
  l,
  v,
  t,
  lv,
  lvt,
};

// The Unicode word break property, in the order the generated table numbers it.
enum class WordBreak : std::uint8_t {
  other,
  cr,
  lf,
  newline,
  extend,
  zwj,
  regionalIndicator,
  format,
  katakana,
  hebrewLetter,
  aLetter,
  singleQuote,
  doubleQuote,
  midNumLet,
  midLetter,
  midNum,
  numeric,
  extendNumLet,
  wSegSpace,
};

// What the boundary rules need to know about one code point.
struct BoundaryClass {
  GraphemeBreak grapheme;
  WordBreak word;
  bool extendedPictographic;
};

namespace boundary_table {
// Generated at build time from the Unicode Character Database (Debian's unicode-data).
extern const std::uint16_t kBlockOf[];
extern const std::uint8_t kClassOf[][256];
extern const BoundaryClass kClasses[];
}  // namespace boundary_table

// The class of a code point; values above U+10FFFF read as unassigned.
inline const BoundaryClass& boundaryClassOf(char32_t codePoint) {
  if (codePoint > 0x10FFFF) {
    return boundary_table::kClasses[0];
  }
  const auto block = boundary_table::kBlockOf[codePoint >> 8];
  return boundary_table::kClasses[boundary_table::kClassOf[block][codePoint & 0xFF]];
}

}  // namespace jw::ui
