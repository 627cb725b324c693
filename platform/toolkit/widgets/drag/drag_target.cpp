/*
 * Ties a DragTarget to the overlay's DragTargetSet. The state adds itself in setUp and removes
 * itself in release, and a dragging Draggable calls its area, hover and drop methods. hover_ is
 * what the builder receives.
 */
#include "platform/toolkit/widgets/drag/drag_target.h"

#include "platform/toolkit/widgets/drag/drag_target_set.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/overlay/overlay.h"

namespace jw::ui {
namespace {

class DragTargetState final : public State<DragTarget>, public DragTargetHandle {
 public:
  Control build(BuildContext& context) override { return control().builder(context, hover_); }

  std::optional<Rect> area() const override { return context().windowRect(); }
  bool accepts(const std::any& data) const override {
    // An unset accepts function takes nothing.
    return control().accepts && control().accepts(data);
  }
  void hover(const std::any* data) override {
    // A null pointer means the drag left or ended. A rebuild happens only when either flag
    // changes, so moving within the target costs no rebuild.
    const DragHover now{data != nullptr, data != nullptr && accepts(*data)};
    if (now.active != hover_.active || now.accepted != hover_.accepted) {
      hover_ = now;
      rebuild();
    }
  }
  void drop(const std::any& data) override {
    if (const auto onDrop = control().onDrop; onDrop) {
      onDrop(data);
    }
  }

 protected:
  void setUp() override {
    overlay_ = OverlayController::maybeOf(context());
    if (overlay_ != nullptr) {
      overlay_->dragTargets().add(*this);
    }
  }
  void release() override {
    if (overlay_ != nullptr) {
      overlay_->dragTargets().remove(*this);
    }
  }

 private:
  OverlayController* overlay_ = nullptr;
  DragHover hover_;
};

}  // namespace

std::unique_ptr<StateBase> DragTarget::createState() const {
  return std::make_unique<DragTargetState>();
}

}  // namespace jw::ui
