/*
 * Shows a control's tip in the overlay after the pointer has rested over it. The pointer region
 * starts the wait on enter, and hides the tip on exit or on any press. The press is not consumed,
 * since the handler returns false. When the timer fires, show inserts an overlay entry placed
 * under the control's window rectangle. hide cancels a pending timer and removes the entry, and
 * wait calls hide first, so at most one timer and one entry exist at a time.
 */
#include "platform/toolkit/widgets/overlay/tooltip.h"

#include <optional>

#include "platform/async/event_loop.h"
#include "platform/toolkit/widgets/basic/align.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/overlay/overlay.h"
#include "platform/toolkit/widgets/window_data.h"

namespace jw::ui {
namespace {

// The widest a tip is laid out; it is centred under its control within that width.
constexpr double kTipRoom = 320;
// Space between the control's bottom and the tip.
constexpr double kGap = 6;
// Least distance kept between the tip's box and the window's left or right edge.
constexpr double kEdgeMargin = 8;

class TooltipState final : public State<Tooltip> {
 public:
  Control build(BuildContext&) override {
    return PointerRegion{
        .onPointer =
            [this](const PointerEvent& event) {
              if (event.kind == PointerKind::down) {
                hide();
              }
              return false;
            },
        .onEnter = [this](const PointerEvent&) { wait(); },
        .onExit = [this](const PointerEvent&) { hide(); },
        .child = control().child,
    };
  }

 protected:
  void release() override { hide(); }

 private:
  void wait() {
    // Clears any earlier timer or tip first, so re-entering restarts the wait from zero.
    hide();
    timer_ = async::EventLoop::current().startTimer(control().wait, [this, inPlace = inPlace()] {
      // The timer has fired, so hide must not cancel it again.
      timer_.reset();
      if (inPlace) {
        show();
      }
    });
  }

  void show() {
    // The overlay is stored, because hide removes the entry from this same controller.
    overlay_ = OverlayController::maybeOf(context());
    const std::optional<Rect> place = context().windowRect();
    // With no overlay, no window rectangle or an empty tip, nothing is shown and entry_ stays
    // empty.
    if (overlay_ == nullptr || !place || control().tip.isEmpty()) {
      return;
    }
    const Control tip = control().tip;
    const Rect at = *place;
    const WindowData* window = context().lookUp<WindowData>();
    // Without window data the right edge is unbounded, so only the left edge can clamp the tip.
    const double windowWidth = window != nullptr ? window->size.width : kInfinity;
    entry_ = overlay_->insert([tip, at, windowWidth](BuildContext&) {
      // Centred under the control, or kept to the window's edge where centring would cut it.
      double left = at.centre().x - kTipRoom / 2;
      Alignment alignment = Alignment::topCenter();
      if (left < kEdgeMargin) {
        left = kEdgeMargin;
        alignment = Alignment::topLeft();
      } else if (left + kTipRoom > windowWidth - kEdgeMargin) {
        left = windowWidth - kEdgeMargin - kTipRoom;
        alignment = Alignment::topRight();
      }
      // heightFactor 1 makes the box as tall as the tip, which sits kGap below the control.
      return Control(
          Positioned{.left = left,
                     .top = at.bottom + kGap,
                     .width = kTipRoom,
                     .child = Align{.alignment = alignment, .heightFactor = 1.0, .child = tip}});
    });
  }

  void hide() {
    if (timer_) {
      async::EventLoop::current().cancelTimer(*timer_);
      timer_.reset();
    }
    if (entry_) {
      overlay_->remove(*entry_);
      entry_.reset();
    }
  }

  std::optional<async::TimerId> timer_;
  OverlayController* overlay_ = nullptr;
  std::optional<OverlayController::EntryId> entry_;
};

}  // namespace

std::unique_ptr<StateBase> Tooltip::createState() const {
  return std::make_unique<TooltipState>();
}

}  // namespace jw::ui
