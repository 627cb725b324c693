/*
 * A render node that paints the progress arc. `setArc` stores a new arc and marks the node for
 * painting only when the arc differs from the stored one. Layout prefers 48 in each axis. Paint
 * strokes the track circle and then draws the arc as short chords.
 */
#include "platform/toolkit/material/progress/render_progress_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderProgressRing::setArc(const Arc& arc) {
  if (arc == arc_) {
    return;
  }
  arc_ = arc;
  markNeedsPaint();
}

void RenderProgressRing::performLayout() {
  const BoxConstraints& c = constraints();
  // Takes 48 on each axis within the constraints; the tight constraints from the surrounding
  // SizedBox yield that box's size.
  setSize({std::clamp(48.0, c.minWidth, c.maxWidth), std::clamp(48.0, c.minHeight, c.maxHeight)});
}

void RenderProgressRing::paint(PaintContext& context, Offset offset) {
  Canvas& canvas = context.canvas();
  const double diameter = std::min(size().width, size().height);
  // The radius is inset by half the stroke so the stroke stays inside the box: a 48 box with a 4
  // stroke gives a radius of 22.
  const double radius = (diameter - arc_.strokeWidth) / 2;
  const Offset centre = offset + Offset{size().width / 2, size().height / 2};
  // A box no wider than the stroke paints nothing.
  if (radius <= 0) {
    return;
  }
  if (!arc_.track.isTransparent()) {
    canvas.strokeCircle(centre, radius, arc_.strokeWidth, arc_.track);
  }
  if (arc_.sweep <= 0) {
    return;
  }
  // The arc as short chords with round joints: a chord per few degrees keeps it smooth.
  const double turn = 2 * std::numbers::pi;
  // About 96 chords per full turn and at least 2: a sweep of 0.405 turns gives ceil(38.88) = 39
  // chords.
  const int chords = std::max(2, static_cast<int>(std::ceil(arc_.sweep * 96)));
  auto at = [&](double turns) {
    // Converts turns to radians and subtracts a quarter turn so that 0 falls at the top.
    const double angle = turns * turn - std::numbers::pi / 2;
    return centre + Offset{std::cos(angle) * radius, std::sin(angle) * radius};
  };
  Offset from = at(arc_.start);
  for (int i = 1; i <= chords; ++i) {
    const Offset to = at(arc_.start + arc_.sweep * i / chords);
    canvas.drawLine(from, to, arc_.strokeWidth, arc_.color);
    // A round dot at each joint fills the gaps between chords, and the last one caps the arc's
    // end.
    canvas.fillCircle(to, arc_.strokeWidth / 2, arc_.color);
    from = to;
  }
  // Rounds the arc's starting end, which the loop does not cap.
  canvas.fillCircle(at(arc_.start), arc_.strokeWidth / 2, arc_.color);
}

}  // namespace jw::ui
