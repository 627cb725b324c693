#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/toolkit/painting/frame_composer.h"
#include "platform/toolkit/rendering/hit_test_result.h"
#include "platform/toolkit/rendering/pipeline_owner.h"
#include "platform/toolkit/rendering/render_view.h"
#include "platform/toolkit/widgets/build_scheduler.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

class Element;

// One window's tree: the elements under the control shown, their render nodes, and the frame
// that brings both up to date (rebuild what changed, lay out, paint, compose). `onWork` is told
// when the view first needs a frame; an idle view never asks. Event loop thread only.
class View {
 public:
  explicit View(std::function<void()> onWork);
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  // Releases the whole tree, children first.
  ~View();

  // Shows `root` from the next frame on, in place of what was shown.
  void show(Control root);
  void setWindow(Size logicalSize, double devicePixelRatio);
  Size logicalSize() const { return renderView_.logicalSize(); }
  double devicePixelRatio() const { return renderView_.devicePixelRatio(); }

  bool needsFrame() const { return scheduler_.hasWork() || pipeline_.hasWork(); }
  // Runs the frame; the display list for the engine, or none when nothing on screen changed.
  // The first frame, and the first after a resize, draws everything.
  std::optional<ComposedFrame> drawFrame();
  // Draws everything at the next frame.
  void redrawAll();

  // The render nodes under a point of the window (logical pixels), topmost first.
  HitTestResult hitTest(Offset position);

  Element* rootElement() const;
  RenderView& renderView() { return renderView_; }
  BuildScheduler& scheduler() { return scheduler_; }
  PipelineOwner& pipeline() { return pipeline_; }

 private:
  class RootElement;

  std::function<void()> onWork_;
  BuildScheduler scheduler_;
  PipelineOwner pipeline_;
  RenderView renderView_;
  FrameComposer composer_;
  std::unique_ptr<RootElement> root_;
  bool drawAll_ = true;
};

}  // namespace jw::ui
