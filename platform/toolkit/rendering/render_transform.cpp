/*
 * Applies a translation and a uniform scale about a pivot at paint time only, so a change repaints
 * without new layout. Hit testing inverts the same mapping, so hits land on what is drawn. A scale
 * of zero or less paints nothing and takes no hits.
 */
#include "platform/toolkit/rendering/render_transform.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderTransform::setTransform(Offset translation, double scale, Alignment origin) {
  if (translation != translation_ || scale != scale_ || origin != origin_) {
    translation_ = translation;
    scale_ = scale;
    origin_ = origin;
    markNeedsPaint();
  }
}

Offset RenderTransform::pivot() const {
  return origin_.place({}, size());
}

void RenderTransform::paint(PaintContext& context, Offset offset) {
  if (child() == nullptr || scale_ <= 0) {
    return;
  }
  Canvas& canvas = context.canvas();
  canvas.save();
  // The canvas moves to the pivot (plus offset and translation), scales, then moves back, so the
  // pivot point stays fixed under scaling.
  canvas.translate(offset + translation_ + pivot());
  canvas.scale(scale_, scale_);
  canvas.translate(-pivot());
  context.paintChild(*child(), child()->offset());
  canvas.restore();
}

bool RenderTransform::hitTest(HitTestResult& result, Offset position) {
  if (child() == nullptr || scale_ <= 0) {
    return false;
  }
  const Offset p = pivot();
  // This is the inverse of paint's mapping; for example, with pivot (50,50), scale 2 and no
  // translation, position (150,150) maps to (100,100).
  const Offset local = (position - translation_ - p) * (1 / scale_) + p;
  if (child()->hitTest(result, local - child()->offset())) {
    result.add(*this, position);
    return true;
  }
  return false;
}

}  // namespace jw::ui
