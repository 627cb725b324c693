/*
 * Paints a decoration in three passes, shadows under the fill under the border, all following one
 * resolved shape. It also reports how far the shadows push painting outside the box. For a circle,
 * the shape is the largest centred square, rounded fully, so shadow, fill and border agree.
 */
#include "platform/toolkit/painting/box_decoration.h"

#include <algorithm>

#include "platform/toolkit/painting/canvas.h"

namespace jw::ui {

void BoxDecoration::paint(Canvas& canvas, const Rect& box) const {
  const bool circle = shape == BoxShape::circle;
  // For a 100 by 60 box, a circle uses a 60 by 60 square centred in it, with radius 30.
  const double side = std::min(box.width(), box.height());
  const Rect shapeRect =
      circle ? Rect::fromOrigin({box.centre().x - side / 2, box.centre().y - side / 2},
                                Size::square(side))
             : box;
  const BorderRadius radius = circle ? BorderRadius::all(side / 2) : borderRadius;
  // Each shadow keeps the shape's radius and grows by its spread. An empty shadow list paints
  // none.
  for (const BoxShadow& shadow : shadows) {
    canvas.drawShadow(shapeRect.inflated(shadow.spreadRadius), radius, shadow.color,
                      shadow.blurRadius, shadow.offset);
  }
  if (!color.isTransparent()) {
    if (circle) {
      canvas.fillCircle(shapeRect.centre(), side / 2, color);
    } else if (radius.isZero()) {
      canvas.fillRect(shapeRect, color);
    } else {
      canvas.fillRoundedRect(shapeRect, radius, color);
    }
  }
  // With no border, a width of zero or less, or a transparent colour, no border is drawn.
  if (border && border->width > 0 && !border->color.isTransparent()) {
    // Inside the box: the stroke is centred on a line half its width in.
    const double w = border->width;
    const Rect line = shapeRect.inflated(-w / 2);
    if (circle) {
      canvas.strokeCircle(shapeRect.centre(), side / 2 - w / 2, w, border->color);
    } else if (radius.isZero()) {
      canvas.strokeRect(line, w, border->color);
    } else {
      // Inner corner radii shrink by half the stroke so that the stroke's outer edge keeps the
      // outer radius. For example, radius 8 with width 4 gives 6. A radius under half the width
      // clamps to 0.
      const auto in = [w](double r) { return std::max(0.0, r - w / 2); };
      canvas.strokeRoundedRect(
          line,
          {in(radius.topLeft), in(radius.topRight), in(radius.bottomRight), in(radius.bottomLeft)},
          w, border->color);
    }
  }
}

Rect BoxDecoration::paintBounds(const Rect& box) const {
  Rect bounds = box;
  for (const BoxShadow& shadow : shadows) {
    // Each shadow's box is moved by its offset and grown by its extent. The result always contains
    // the box itself, even with no shadows.
    bounds = bounds.united(box.translated(shadow.offset).inflated(shadow.extent()));
  }
  return bounds;
}

}  // namespace jw::ui
