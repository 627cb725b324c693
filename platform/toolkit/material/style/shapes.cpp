#include "platform/toolkit/material/style/shapes.h"

#include <algorithm>

namespace jw::material {

raster::CornerRadii cornerRadii(CornerFamily family, float width, float height) {
  using raster::CornerRadii;
  auto top = [](float r) { return CornerRadii{r, r, 0, 0}; };
  switch (family) {
    case CornerFamily::none:
      return {};
    case CornerFamily::extraSmall:
      return CornerRadii::all(4);
    case CornerFamily::extraSmallTop:
      return top(4);
    case CornerFamily::small:
      return CornerRadii::all(8);
    case CornerFamily::medium:
      return CornerRadii::all(12);
    case CornerFamily::large:
      return CornerRadii::all(16);
    case CornerFamily::largeTop:
      return top(16);
    case CornerFamily::largeEnd:
      return CornerRadii{0, 16, 16, 0};
    case CornerFamily::extraLarge:
      return CornerRadii::all(28);
    case CornerFamily::extraLargeTop:
      return top(28);
    case CornerFamily::full:
      return CornerRadii::all(std::max(0.f, std::min(width, height) / 2));
  }
  return {};
}

}  // namespace jw::material
