#pragma once

#include <algorithm>
#include <string>

#include "platform/toolkit/foundation/edge_insets.h"
#include "platform/toolkit/foundation/size.h"

namespace jw::ui {

// What a parent allows a child's size to be: each side within [min, max]. A max may be infinite
// (unbounded); a min never is. Layout picks a size within them.
struct BoxConstraints {
  double minWidth = 0;
  double maxWidth = kInfinity;
  double minHeight = 0;
  double maxHeight = kInfinity;

  static constexpr BoxConstraints tight(Size s) { return {s.width, s.width, s.height, s.height}; }
  static constexpr BoxConstraints loose(Size s) { return {0, s.width, 0, s.height}; }
  static constexpr BoxConstraints tightWidth(double w) { return {w, w, 0, kInfinity}; }

  constexpr bool hasBoundedWidth() const { return maxWidth < kInfinity; }
  constexpr bool hasBoundedHeight() const { return maxHeight < kInfinity; }
  constexpr bool isTight() const { return minWidth >= maxWidth && minHeight >= maxHeight; }
  // Non-negative, finite minimums, each max at least its min, nothing NaN.
  bool isValid() const;

  constexpr double constrainWidth(double w) const { return std::clamp(w, minWidth, maxWidth); }
  constexpr double constrainHeight(double h) const { return std::clamp(h, minHeight, maxHeight); }
  constexpr Size constrain(Size s) const {
    return {constrainWidth(s.width), constrainHeight(s.height)};
  }
  constexpr Size biggest() const { return {maxWidth, maxHeight}; }
  constexpr Size smallest() const { return {minWidth, minHeight}; }
  // The same maximums, no minimums.
  constexpr BoxConstraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
  // Less the insets on each side, never below zero.
  BoxConstraints deflate(const EdgeInsets& e) const;
  // These constraints kept within `outer`'s.
  BoxConstraints enforce(const BoxConstraints& outer) const;
  std::string describe() const;

  friend constexpr bool operator==(const BoxConstraints&, const BoxConstraints&) = default;
};

}  // namespace jw::ui
