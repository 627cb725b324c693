#pragma once

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/painting/canvas.h"

namespace jw::ui {

class RenderNode;

// What a render node paints with: the canvas of the layer being recorded, and the way to paint
// a child, which draws a repaint boundary's own layer (recording it first when it is dirty).
class PaintContext {
 public:
  explicit PaintContext(Canvas& canvas) : canvas_(canvas) {}

  Canvas& canvas() { return canvas_; }
  void paintChild(RenderNode& child, Offset offset);

  // Records a repaint boundary's layer afresh.
  static void repaint(RenderNode& boundary);

 private:
  Canvas& canvas_;
};

}  // namespace jw::ui
