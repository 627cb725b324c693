#pragma once

#include <optional>
#include <vector>

#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/painting/border_side.h"
#include "platform/toolkit/painting/box_shadow.h"
#include "platform/toolkit/painting/color.h"

namespace jw::ui {

class Canvas;

enum class BoxShape { rectangle, circle };

// How a box is drawn behind its content: shadows, then the fill, then the border, all in the
// box's shape (a rectangle with `borderRadius`, or the circle inside the box).
struct BoxDecoration {
  Color color = Color::transparent();
  std::optional<BorderSide> border{};
  BorderRadius borderRadius{};
  std::vector<BoxShadow> shadows{};
  BoxShape shape = BoxShape::rectangle;

  void paint(Canvas& canvas, const Rect& box) const;
  // Where painting may reach beyond the box (shadows).
  Rect paintBounds(const Rect& box) const;

  friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};

}  // namespace jw::ui
