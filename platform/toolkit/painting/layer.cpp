/*
 * Maps rectangles through an axis-aligned scale and offset and composes such placements. Each
 * mapped rect's edges are reordered, so a negative scale still gives left ≤ right and top ≤
 * bottom.
 */
#include "platform/toolkit/painting/layer.h"

#include <algorithm>

namespace jw::ui {

Rect Placement::map(const Rect& r) const {
  const double x1 = r.left * scaleX + dx;
  const double x2 = r.right * scaleX + dx;
  const double y1 = r.top * scaleY + dy;
  const double y2 = r.bottom * scaleY + dy;
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Placement Placement::then(const Placement& inner) const {
  return {scaleX * inner.scaleX, scaleY * inner.scaleY, dx + inner.dx * scaleX,
          dy + inner.dy * scaleY};
}

}  // namespace jw::ui
