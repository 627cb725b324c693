#pragma once

#include <cstdint>

#include "platform/toolkit/painting/border_radius.h"

namespace jw::ui {

// Material's corner families. `full` rounds the shorter side into a half circle; the `Top` and
// `End` variants round only the top, or only the trailing, corners.
enum class CornerFamily : std::uint8_t {
  none,           // 0
  extraSmall,     // 4
  extraSmallTop,  // 4, top corners
  small,          // 8
  medium,         // 12
  large,          // 16
  largeTop,       // 16, top corners
  largeEnd,       // 16, right-hand corners
  extraLarge,     // 28
  extraLargeTop,  // 28, top corners
  full,           // half the shorter side
};

// The corner radii of a `width` × `height` surface shaped by `family`.
BorderRadius cornerRadii(CornerFamily family, double width, double height);

}  // namespace jw::ui
