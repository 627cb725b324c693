/*
 * Registers its child's scrolling view with the nearest overlay's DragScrollAreas while the
 * control is mounted, so that drags can scroll it. The entry's place callback reads this state's
 * window rect at each step. setUp registers the entry, update replaces it, and release removes it.
 */
#include "platform/toolkit/widgets/drag/drag_scroll_area.h"

#include <optional>

#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/overlay/overlay.h"

namespace jw::ui {
namespace {

class DragScrollAreaState final : public State<DragScrollArea> {
 public:
  Control build(BuildContext&) override { return control().child; }

 protected:
  void setUp() override { enter(); }
  void update(const DragScrollArea& old) override {
    // A changed controller or axis replaces the entry instead of editing it.
    if (old.controller != control().controller || old.axis != control().axis) {
      leave();
      enter();
    }
  }
  void release() override { leave(); }

 private:
  void enter() {
    overlay_ = OverlayController::maybeOf(context());
    // Without an overlay or a controller nothing is registered, and leave then has nothing to
    // remove.
    if (overlay_ == nullptr || control().controller == nullptr) {
      return;
    }
    id_ = overlay_->dragScrollAreas().add({.controller = control().controller,
                                           .axis = control().axis,
                                           .place = [this] { return context().windowRect(); }});
  }
  void leave() {
    if (overlay_ != nullptr && id_) {
      overlay_->dragScrollAreas().remove(*id_);
    }
    id_.reset();
  }

  OverlayController* overlay_ = nullptr;
  std::optional<DragScrollAreas::AreaId> id_;
};

}  // namespace

std::unique_ptr<StateBase> DragScrollArea::createState() const {
  return std::make_unique<DragScrollAreaState>();
}

}  // namespace jw::ui
