#include "platform/engine/text/line_breaker.h"

#include <initializer_list>

namespace jw::text {
namespace {

using C = LineBreakClass;
using B = BreakOpportunity;

bool isOneOf(C c, std::initializer_list<C> set) {
  for (const C s : set) {
    if (c == s) {
      return true;
    }
  }
  return false;
}

bool isHardBreak(C c) {
  return isOneOf(c, {C::BK, C::CR, C::LF, C::NL});
}
bool isJamo(C c) {
  return isOneOf(c, {C::JL, C::JV, C::JT, C::H2, C::H3});
}
bool isLetter(C c) {
  return c == C::AL || c == C::HL;
}

// What the rules from LB11 on need to know about the text before a boundary, in classes as
// rules LB9 and LB10 leave them (combining marks take their base's class).
struct Context {
  C before = C::AL;               // the code point just before the boundary
  C beforeBefore = C::AL;         // the one before that
  C lastNonSpace = C::AL;         // the nearest one that is not SP
  bool beforeIsWide = false;      // `before` is East Asian wide
  int regionalIndicators = 0;     // RI code points ending at `before`
  bool inNumber = false;          // the text ends in NU (NU | SY | IS)*
  bool afterNumberClose = false;  // ... or in NU (NU | SY | IS)* (CL | CP)

  void advance(C c, bool wide) {
    beforeBefore = before;
    before = c;
    beforeIsWide = wide;
    if (c != C::SP) {
      lastNonSpace = c;
    }
    regionalIndicators = c == C::RI ? regionalIndicators + 1 : 0;
    if (c == C::NU) {
      inNumber = true;
      afterNumberClose = false;
    } else if (inNumber && (c == C::SY || c == C::IS)) {
    } else if (inNumber && (c == C::CL || c == C::CP)) {
      inNumber = false;
      afterNumberClose = true;
    } else {
      inNumber = false;
      afterNumberClose = false;
    }
  }
};

// The class of the next code point from `i` on that is not a combining mark.
C nextBaseClass(std::span<const LineBreakProperty> text, std::size_t i) {
  for (; i < text.size(); ++i) {
    const C c = text[i].lineBreakClass;
    if (c != C::CM && c != C::ZWJ) {
      return c;
    }
  }
  return C::AL;
}

// Rules LB11 to LB31 for a boundary before `c`, with the hard breaks, spaces and marks of
// LB4 to LB10 already dealt with.
B pairRules(const Context& x, C c, bool wide, std::span<const LineBreakProperty> text,
            std::size_t next) {
  const C b = x.before;
  if (c == C::WJ || b == C::WJ || b == C::GL) {
    return B::none;
  }
  if (c == C::GL && !isOneOf(b, {C::SP, C::BA, C::HY})) {
    return B::none;
  }
  if (isOneOf(c, {C::CL, C::CP, C::EX, C::IS, C::SY})) {
    return B::none;
  }
  const C base = x.lastNonSpace;
  if (base == C::OP || (base == C::QU && c == C::OP) ||
      (isOneOf(base, {C::CL, C::CP}) && c == C::NS) || (base == C::B2 && c == C::B2)) {
    return B::none;
  }
  if (b == C::SP) {
    return B::allowed;
  }
  if (c == C::QU || b == C::QU) {
    return B::none;
  }
  if (c == C::CB || b == C::CB) {
    return B::allowed;
  }
  if (isOneOf(c, {C::BA, C::HY, C::NS}) || b == C::BB) {
    return B::none;
  }
  if (x.beforeBefore == C::HL && isOneOf(b, {C::HY, C::BA})) {
    return B::none;
  }
  if ((b == C::SY && c == C::HL) || c == C::IN) {
    return B::none;
  }
  if ((isLetter(b) && c == C::NU) || (b == C::NU && isLetter(c))) {
    return B::none;
  }
  if ((b == C::PR && isOneOf(c, {C::ID, C::EB, C::EM})) ||
      (isOneOf(b, {C::ID, C::EB, C::EM}) && c == C::PO)) {
    return B::none;
  }
  if ((isOneOf(b, {C::PR, C::PO}) && isLetter(c)) || (isLetter(b) && isOneOf(c, {C::PR, C::PO}))) {
    return B::none;
  }
  // Numbers, tailored: (PR | PO) × (OP | HY)? NU, (OP | HY) × NU, NU (NU | SY | IS)* × (NU | SY |
  // IS | CL | CP), NU (NU | SY | IS)* (CL | CP)? × (PO | PR).
  if (isOneOf(b, {C::PR, C::PO}) &&
      (c == C::NU || (isOneOf(c, {C::OP, C::HY}) && nextBaseClass(text, next) == C::NU))) {
    return B::none;
  }
  if ((isOneOf(b, {C::OP, C::HY}) && c == C::NU) ||
      (x.inNumber && isOneOf(c, {C::NU, C::SY, C::IS, C::CL, C::CP})) ||
      ((x.inNumber || x.afterNumberClose) && isOneOf(c, {C::PO, C::PR}))) {
    return B::none;
  }
  if ((b == C::JL && isOneOf(c, {C::JL, C::JV, C::H2, C::H3})) ||
      (isOneOf(b, {C::JV, C::H2}) && isOneOf(c, {C::JV, C::JT})) ||
      (isOneOf(b, {C::JT, C::H3}) && c == C::JT)) {
    return B::none;
  }
  if ((isJamo(b) && c == C::PO) || (b == C::PR && isJamo(c))) {
    return B::none;
  }
  if ((isLetter(b) && isLetter(c)) || (b == C::IS && isLetter(c))) {
    return B::none;
  }
  if ((isOneOf(b, {C::AL, C::HL, C::NU}) && c == C::OP && !wide) ||
      (b == C::CP && !x.beforeIsWide && isOneOf(c, {C::AL, C::HL, C::NU}))) {
    return B::none;
  }
  if (b == C::RI && c == C::RI && x.regionalIndicators % 2 == 1) {
    return B::none;
  }
  if (b == C::EB && c == C::EM) {
    return B::none;
  }
  return B::allowed;
}

}  // namespace

std::vector<BreakOpportunity> findLineBreaks(std::span<const LineBreakProperty> text) {
  std::vector<BreakOpportunity> breaks(text.size() + 1, B::none);
  if (text.empty()) {
    return breaks;
  }
  Context x;
  {
    const C first = text[0].lineBreakClass;
    x.advance(first == C::CM || first == C::ZWJ ? C::AL : first, text[0].eastAsianWide);
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    const C previous = text[i - 1].lineBreakClass;
    const C c = text[i].lineBreakClass;
    const bool mark = c == C::CM || c == C::ZWJ;
    const bool attaches = mark && !isHardBreak(x.before) && x.before != C::SP && x.before != C::ZW;
    B decision;
    if (previous == C::BK || previous == C::LF || previous == C::NL) {
      decision = B::mandatory;
    } else if (previous == C::CR) {
      decision = c == C::LF ? B::none : B::mandatory;
    } else if (isHardBreak(c) || c == C::SP || c == C::ZW) {
      decision = B::none;
    } else if (x.lastNonSpace == C::ZW) {
      decision = B::allowed;
    } else if (previous == C::ZWJ || attaches) {
      decision = B::none;
    } else {
      decision = pairRules(x, mark ? C::AL : c, text[i].eastAsianWide, text, i + 1);
    }
    breaks[i] = decision;
    if (!attaches) {
      x.advance(mark ? C::AL : c, text[i].eastAsianWide);
    }
  }
  breaks[text.size()] = B::mandatory;
  return breaks;
}

}  // namespace jw::text
