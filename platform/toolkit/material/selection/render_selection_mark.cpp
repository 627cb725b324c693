/*
 * Lays out and paints the selection mark. It takes a 40 square clamped to the constraints, then
 * paints either a radio ring and dot or a checkbox outline or filled box with a check, around the
 * centre of whatever size it got.
 */
#include "platform/toolkit/material/selection/render_selection_mark.h"

#include <algorithm>

#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderSelectionMark::setLook(const Look& look) {
  // An equal look schedules no paint, so rebuilding with the same look costs no repaint.
  if (look == look_) {
    return;
  }
  look_ = look;
  markNeedsPaint();
}

void RenderSelectionMark::performLayout() {
  const BoxConstraints& c = constraints();
  // For example, a width range of 0 to 30 gives 30 and a range of 48 to 100 gives 48.
  setSize({std::clamp(40.0, c.minWidth, c.maxWidth), std::clamp(40.0, c.minHeight, c.maxHeight)});
}

void RenderSelectionMark::paint(PaintContext& context, Offset offset) {
  Canvas& canvas = context.canvas();
  const Offset centre = offset + Offset{size().width / 2, size().height / 2};
  if (look_.radio) {
    canvas.strokeCircle(centre, 9, 2, look_.mark);
    if (look_.selected) {
      canvas.fillCircle(centre, 5, look_.mark);
    }
    return;
  }
  const Rect box{centre.x - 9, centre.y - 9, centre.x + 9, centre.y + 9};
  if (!look_.selected) {
    canvas.strokeRoundedRect(box, BorderRadius::all(2), 2, look_.mark);
    return;
  }
  canvas.fillRoundedRect(box, BorderRadius::all(2), look_.mark);
  // The check: a short stroke down to the corner point, a long one up to the right.
  const Offset left = centre + Offset{-5, 0.5};
  const Offset corner = centre + Offset{-1.5, 4};
  const Offset right = centre + Offset{5.5, -4};
  canvas.drawLine(left, corner, 2, look_.onMark);
  canvas.drawLine(corner, right, 2, look_.onMark);
  canvas.fillCircle(corner, 1, look_.onMark);
}

}  // namespace jw::ui
