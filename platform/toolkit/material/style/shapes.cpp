/*
 * Turns a corner family into concrete radii and uses the surface's size only for `full`.
 */
#include "platform/toolkit/material/style/shapes.h"

#include <algorithm>

namespace jw::ui {

BorderRadius cornerRadii(CornerFamily family, double width, double height) {
  switch (family) {
    case CornerFamily::none:
      return {};
    case CornerFamily::extraSmall:
      return BorderRadius::all(4);
    case CornerFamily::extraSmallTop:
      return BorderRadius::top(4);
    case CornerFamily::small:
      return BorderRadius::all(8);
    case CornerFamily::medium:
      return BorderRadius::all(12);
    case CornerFamily::large:
      return BorderRadius::all(16);
    case CornerFamily::largeTop:
      return BorderRadius::top(16);
    case CornerFamily::largeEnd:
      return BorderRadius{0, 16, 16, 0};
    case CornerFamily::extraLarge:
      return BorderRadius::all(28);
    case CornerFamily::extraLargeTop:
      return BorderRadius::top(28);
    case CornerFamily::full:
      // Half the shorter side: 120 × 40 gives 20. Negative sizes give 0 instead of a negative
      // radius.
      return BorderRadius::all(std::max(0.0, std::min(width, height) / 2));
  }
  // Reached only by a value outside the enumerators, which gets square corners.
  return {};
}

}  // namespace jw::ui
