/*
 * Runs one window's frames: a RootElement at the top rebuilds the content given to show and hands
 * its child's render node to the RenderView, while drawFrame builds dirty elements, lays out,
 * paints and composes. Scheduler and pipeline both call onWork when they get work; drawAll_ makes
 * the composer redraw everything after startup, a resize or redrawAll.
 */
#include "platform/toolkit/widgets/view.h"

#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

// g++ 12 at -O1 takes the empty key's variant for uninitialised when it is moved here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Holds the control shown and puts its render node into the render view.
class View::RootElement final : public Element {
 public:
  explicit RootElement(RenderView& view) : Element(Control()), view_(view) {}

  void setContent(Control content) {
    content_ = std::move(content);
    markNeedsBuild();
  }
  void forEachChild(const std::function<void(Element&)>& visit) override {
    if (child_ != nullptr) {
      visit(*child_);
    }
  }
  RenderNode* renderNode() const override { return &view_; }
  std::string location() const override { return "View"; }

 protected:
  void performRebuild() override {
    // Reuses or replaces the child from content_, then passes its render node, which may now
    // differ, to the view.
    updateChild(child_, content_);
    childNodeChanged();
  }
  void afterUpdate(const Control&) override {}
  std::unique_ptr<Element> takeChild(Element& child) override {
    return child_.get() == &child ? std::move(child_) : nullptr;
  }
  void childNodeChanged() override {
    view_.setChild(child_ != nullptr ? child_->renderNode() : nullptr);
  }

 private:
  RenderView& view_;
  Control content_;
  std::unique_ptr<Element> child_;
};

#pragma GCC diagnostic pop

View::View(std::function<void()> onWork)
    : onWork_(std::move(onWork)),
      scheduler_([this] { onWork_(); }),
      pipeline_([this] { onWork_(); }) {
  renderView_.attach(pipeline_);
  root_ = std::make_unique<RootElement>(renderView_);
  root_->mount(nullptr, &scheduler_);
}

View::~View() {
  // Unmounting releases the tree first; the root is then handed to the scheduler's retire instead
  // of being destroyed here.
  root_->unmount();
  scheduler_.retire(std::move(root_));
}

Element* View::rootElement() const {
  return root_.get();
}

void View::show(Control root) {
  root_->setContent(std::move(root));
}

void View::setWindow(Size logicalSize, double devicePixelRatio) {
  if (logicalSize != renderView_.logicalSize() ||
      devicePixelRatio != renderView_.devicePixelRatio()) {
    // Only a real change in size or ratio forces a full redraw; setting the same values again does
    // not.
    drawAll_ = true;
  }
  renderView_.setWindow(logicalSize, devicePixelRatio);
}

void View::redrawAll() {
  drawAll_ = true;
  renderView_.markNeedsPaint();
}

std::optional<ComposedFrame> View::drawFrame() {
  scheduler_.beginFrame();
  try {
    scheduler_.buildDirty();
    if (renderView_.needsLayout()) {
      renderView_.layOutWindow();
    }
    pipeline_.flushLayout();
  } catch (...) {
    scheduler_.endFrame();
    throw;
  }
  scheduler_.endFrame();
  pipeline_.flushPaint();
  std::optional<ComposedFrame> frame = composer_.compose(*renderView_.layer(), drawAll_);
  // Cleared only after composing, so a full redraw covers exactly one composed frame.
  drawAll_ = false;
  return frame;
}

HitTestResult View::hitTest(Offset position) {
  HitTestResult result;
  renderView_.hitTestWindow(result, position);
  return result;
}

}  // namespace jw::ui
