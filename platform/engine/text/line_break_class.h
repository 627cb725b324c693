#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace jw::text {

// Line-break classes of the Unicode line breaking algorithm, as the Unicode data file stores
// them: already resolved for rule LB1, so AI, SG, XX and SA (unless a combining mark) arrive as
// AL, SA marks as CM and CJ as NS.
enum class LineBreakClass : std::uint8_t {
  BK,
  CR,
  LF,
  NL,
  SP,
  ZW,
  ZWJ,
  CM,
  WJ,
  GL,
  BA,
  BB,
  B2,
  HY,
  CB,
  CL,
  CP,
  EX,
  IN,
  NS,
  OP,
  QU,
  IS,
  NU,
  PO,
  PR,
  SY,
  AL,
  HL,
  ID,
  EB,
  EM,
  H2,
  H3,
  JL,
  JV,
  JT,
  RI,
};

inline constexpr std::size_t kLineBreakClassCount = 38;

// The class names in enum order, as the data file lists them.
inline constexpr std::array<std::string_view, kLineBreakClassCount> kLineBreakClassNames = {
    "BK", "CR", "LF", "NL", "SP", "ZW", "ZWJ", "CM", "WJ", "GL", "BA", "BB", "B2",
    "HY", "CB", "CL", "CP", "EX", "IN", "NS",  "OP", "QU", "IS", "NU", "PO", "PR",
    "SY", "AL", "HL", "ID", "EB", "EM", "H2",  "H3", "JL", "JV", "JT", "RI",
};

// A code point's class plus whether it is East Asian wide, which rule LB30 needs for OP and CP.
struct LineBreakProperty {
  LineBreakClass lineBreakClass = LineBreakClass::AL;
  bool eastAsianWide = false;
};

}  // namespace jw::text
