/*
 * Keeps a swipe-to-dismiss row's state: the horizontal drag offset, whether a confirmation is
 * pending, and whether the row is gone. Drag updates go through slide, which keeps the offset on
 * the allowed side. Letting go compares the distance with the threshold share of the row's window
 * width, or the speed with the fling speed, then either snaps the row back or runs decide. decide
 * awaits confirm when one is given, ignoring the gesture meanwhile, and on dismissal collapses the
 * row to zero height before calling onDismissed.
 */
#include "platform/toolkit/widgets/drag/dismissible.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/toolkit/widgets/basic/clip.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/sized_box.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/basic/transformed.h"
#include "platform/toolkit/widgets/input/gesture_detector.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

// A fling this fast in the allowed direction dismisses however far the row went.
constexpr double kFlingSpeed = 1000;

class DismissibleState final : public State<Dismissible> {
 public:
  Control build(BuildContext&) override {
    const Dismissible& d = control();
    if (dismissed_) {
      return SizedBox{.height = 0};
    }
    std::vector<Control> layers;
    // The background is laid out only while the row is moved, under the child, so the translated
    // child uncovers it.
    if (offset_ != 0 && !d.background.isEmpty()) {
      layers.push_back(
          Positioned{.left = 0, .top = 0, .right = 0, .bottom = 0, .child = d.background});
    }
    layers.push_back(Transformed{.translation = {offset_, 0}, .child = d.child});
    return GestureDetector{
        .dragAxis = DragAxis::horizontal,
        .onDragUpdate = [this](Offset delta, Offset) { slide(delta.x); },
        .onDragEnd = [this](Offset velocity) { letGo(velocity.x); },
        .onDragCancel = [this] { setOffset(0); },
        .child = Clip{.child = Stack{.children = std::move(layers)}},
    };
  }

 private:
  // The sign a swipe in the allowed direction has.
  double sign() const { return control().direction == DismissDirection::endToStart ? -1 : 1; }

  void slide(double dx) {
    if (asking_) {
      return;
    }
    // Only the allowed direction moves the row.
    const double moved = offset_ + dx;
    // The offset is clamped to the allowed side: with endToStart, an offset of -20 plus a drag of
    // +30 gives +10, which clamps to 0.
    setOffset(sign() < 0 ? std::min(0.0, moved) : std::max(0.0, moved));
  }

  void setOffset(double offset) {
    // The rebuild is skipped when nothing changed, for example on a drag against the allowed
    // direction at offset 0.
    if (offset != offset_) {
      offset_ = offset;
      rebuild();
    }
  }

  void letGo(double speed) {
    if (asking_) {
      return;
    }
    const std::optional<Rect> place = context().windowRect();
    const double width = place ? place->width() : 0;
    // With no laid-out width, only a fling can dismiss. With threshold 0.4 and width 300, the
    // offset must reach 120 either way.
    const bool far = width > 0 && std::abs(offset_) >= control().threshold * width;
    // A fling must go the allowed way: velocity.x of -1200 with sign -1 gives 1200, which is at
    // least 1000. A row still at offset 0 never counts as flung.
    const bool flung = offset_ != 0 && speed * sign() >= kFlingSpeed;
    if (!far && !flung) {
      setOffset(0);
      return;
    }
    // Failures of the confirmation reach the loop's handler for uncaught errors.
    (void)decide();
  }

  async::Future<void> decide() {
    // This is taken before the await. When it reports false afterwards, the coroutine returns
    // without touching this state.
    const InPlace inPlace = this->inPlace();
    bool dismiss = true;
    if (const auto confirm = control().confirm; confirm) {
      // While this is set, slide and letGo return at once, so the row stays where it was let go
      // until the answer comes.
      asking_ = true;
      dismiss = co_await confirm();
      if (!inPlace) {
        co_return;
      }
      asking_ = false;
    }
    if (!dismiss) {
      setOffset(0);
      co_return;
    }
    // build then returns a zero-height box, and nothing here clears the flag again, so the row
    // stays collapsed.
    dismissed_ = true;
    rebuild();
    if (const auto dismissed = control().onDismissed; dismissed) {
      dismissed();
    }
  }

  double offset_ = 0;
  bool asking_ = false;
  bool dismissed_ = false;
};

}  // namespace

std::unique_ptr<StateBase> Dismissible::createState() const {
  return std::make_unique<DismissibleState>();
}

}  // namespace jw::ui
