/*
 * Builds the state for InkSurface: a decorated container wrapped in a FocusRing, with an InkLayer
 * that paints the state layer and the ripple under the child. A PointerRegion tracks hover, a
 * GestureDetector drives press and lift, and a Focus is added for keys when the window has a
 * keyboard. Press creates a ripple with no start time. Frame callbacks then stamp its start,
 * advance its clock and rebuild each frame, so rippleNow recomputes the radius and opacity. This
 * continues until the fade after release has run out. release cancels a pending frame callback and
 * stops watching the keyboard focus.
 */
#include "platform/toolkit/material/ink/ink_surface.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/toolkit/material/ink/focus_ring.h"
#include "platform/toolkit/material/ink/keyboard_focus.h"
#include "platform/toolkit/material/ink/render_ink.h"
#include "platform/toolkit/material/style/state_layers.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/focus/focus_root.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

using std::chrono::microseconds;

// The ripple grows over this time, then fades once the press is over.
constexpr microseconds kSpread{225'000};
// Fading starts at release or at the end of spreading, whichever is later, and lasts this long.
constexpr microseconds kFade{150'000};

// Hands the state-layer colour, the current ripple and the corners to a RenderInk, which paints
// them under its child.
struct InkLayer {
  Key key{};
  Color stateLayer = Color::transparent();
  std::optional<RenderInk::Ripple> ripple{};
  BorderRadius radius{};
  Control child{};

  using Node = RenderInk;
  void updateNode(RenderInk& node) const { node.setInk(stateLayer, ripple, radius); }
};

class InkSurfaceState final : public State<InkSurface> {
 public:
  Control build(BuildContext& context) override {
    const InkSurface& s = control();
    // A surface without onTap is disabled. Hover, press and any ripple are dropped, so re-enabling
    // starts from rest.
    const bool enabled = static_cast<bool>(s.onTap);
    if (!enabled) {
      hovered_ = false;
      pressed_ = false;
      ripple_.reset();
    }
    // A null keyboard makes KeyboardFocus report nothing shown, so a disabled surface never shows
    // the ring.
    Keyboard* keyboard = enabled ? FocusRoot::keyboardOf(context) : nullptr;
    keyboardFocus_.watch(&focusNode_, keyboard);
    const Theme* theme = context.maybeInherited<Theme>();
    // The ring's colour comes from the theme, so without an inherited Theme neither the ring nor
    // the focus layer is shown.
    const bool ring = keyboardFocus_.shown() && theme != nullptr;
    // Priority is pressed, then keyboard focus, then hover. A pressed surface that also has the
    // ring uses the pressed opacity.
    const double layer = pressed_   ? state_layer::pressed
                         : ring     ? state_layer::focus
                         : hovered_ ? state_layer::hover
                                    : 0.0;
    BoxDecoration decoration;
    decoration.color = s.container;
    decoration.border = s.border;
    decoration.borderRadius = s.radius;
    decoration.shadows = s.shadows;
    Control surface =
        FocusRing{.color = ring ? std::optional(theme->colors.secondary) : std::nullopt,
                  .radius = s.radius,
                  .child = DecoratedBox{
                      .decoration = std::move(decoration),
                      .child = InkLayer{.stateLayer = s.content.withOpacity(layer),
                                        .ripple = rippleNow(),
                                        .radius = s.radius,
                                        .child = s.child},
                  }};
    if (!enabled) {
      return surface;
    }
    Control answering = PointerRegion{
        .onEnter = [this](const PointerEvent&) { setHovered(true); },
        .onExit = [this](const PointerEvent&) { setHovered(false); },
        .cursor = MouseCursor::click,
        .behavior = HitBehavior::deferToChild,
        .child =
            GestureDetector{
                .onTapDown = [this](Offset at) { press(at); },
                .onTapCancel = [this] { lift(false); },
                .onTap = [this] { lift(true); },
                .child = surface,
            },
    };
    // The Focus wrapper, and with it Tab order and key activation, exists only in a window with a
    // keyboard.
    if (keyboard == nullptr) {
      return answering;
    }
    return Focus{.node = &focusNode_,
                 .onKey = [this](const KeyEvent& event) { return activate(event); },
                 .child = std::move(answering)};
  }

 protected:
  void release() override {
    stopTicking();
    keyboardFocus_.watch(nullptr, nullptr);
  }

 private:
  struct Ripple {
    Offset centre;
    double maxRadius = 0;
    microseconds started{-1};
    microseconds releasedAt{-1};
    microseconds now{0};
  };

  // Enter and the space bar tap the focused surface.
  KeyResult activate(const KeyEvent& event) {
    // Only a press of Enter or space with no modifier held taps the surface; a key with modifiers
    // is ignored so it can reach other handlers.
    if (!isPress(event) || (event.key != keys::enter && event.key != keys::space) ||
        (event.modifiers & kAllModifiers) != 0 || !control().onTap) {
      return KeyResult::ignored;
    }
    control().onTap();
    return KeyResult::handled;
  }

  void setHovered(bool hovered) {
    if (hovered_ == hovered) {
      return;
    }
    hovered_ = hovered;
    if (control().onHover) {
      control().onHover(hovered);
    }
    rebuild();
  }

  // Example: on a 100×40 box pressed at (10, 10), the farthest corner is 90 across and 30 down, so
  // reach = hypot(90, 30) ≈ 94.9. Without a window rect, w and h are 0.
  void press(Offset at) {
    pressed_ = true;
    const std::optional<Rect> box = context().windowRect();
    const double w = box ? box->width() : 0;
    const double h = box ? box->height() : 0;
    // Far enough to cover the farthest corner.
    const double reach = std::hypot(std::max(at.x, w - at.x), std::max(at.y, h - at.y));
    // started stays at −1 until the first frame stamps it, so the ripple has no size until then.
    ripple_ = Ripple{.centre = at, .maxRadius = reach};
    startTicking();
    rebuild();
  }

  // The fade is timed from the ripple's last frame time. The state is updated and a rebuild
  // requested before onTap runs.
  void lift(bool tapped) {
    pressed_ = false;
    if (ripple_) {
      ripple_->releasedAt = ripple_->now;
    }
    rebuild();
    if (tapped && control().onTap) {
      control().onTap();
    }
  }

  // Worked numbers: 112.5 ms after the start, grown = 0.5 and eased = 0.75 of maxRadius. If the
  // press was released at 100 ms, the fade starts at 225 ms and the opacity falls from the full
  // pressed value to zero by 375 ms.
  std::optional<RenderInk::Ripple> rippleNow() const {
    if (!ripple_ || ripple_->started.count() < 0) {
      return std::nullopt;
    }
    const double grown =
        std::min(1.0, static_cast<double>((ripple_->now - ripple_->started).count()) /
                          static_cast<double>(kSpread.count()));
    double fade = 1.0;
    if (ripple_->releasedAt.count() >= 0) {
      const microseconds end = std::max(ripple_->releasedAt, ripple_->started + kSpread);
      fade = 1.0 - std::clamp(static_cast<double>((ripple_->now - end).count()) /
                                  static_cast<double>(kFade.count()),
                              0.0, 1.0);
    }
    // Ease out: fast at first, slowing as it reaches the edges.
    const double eased = 1.0 - (1.0 - grown) * (1.0 - grown);
    return RenderInk::Ripple{.centre = ripple_->centre,
                             .radius = ripple_->maxRadius * eased,
                             .color = control().content.withOpacity(state_layer::pressed * fade)};
  }

  // ticker_ is non-zero while a frame callback is pending, so a second press during a ripple does
  // not schedule a second chain.
  void startTicking() {
    if (!AppBinding::isRunning() || ticker_ != 0) {
      return;
    }
    scheduleTick();
  }

  void scheduleTick() {
    // If the captured inPlace() token is false when the frame comes, the callback returns without
    // touching this state.
    ticker_ = AppBinding::instance().onNextFrame([this, inPlace = inPlace()](microseconds t) {
      if (!inPlace) {
        return;
      }
      ticker_ = 0;
      tick(t);
    });
  }

  // Each frame moves the ripple's clock and schedules the next until the fade is complete, then
  // drops the ripple. It rebuilds either way, so the final frame clears the ink.
  void tick(microseconds now) {
    if (!ripple_) {
      return;
    }
    if (ripple_->started.count() < 0) {
      ripple_->started = now;
    }
    // A lift before the first frame leaves releasedAt at 0, the initial value of now, which is
    // earlier than the stamped start. It is moved up to the start so the fade timing stays
    // ordered.
    if (ripple_->releasedAt.count() >= 0 && ripple_->releasedAt < ripple_->started) {
      ripple_->releasedAt = ripple_->started;
    }
    ripple_->now = now;
    const bool done = ripple_->releasedAt.count() >= 0 &&
                      now >= std::max(ripple_->releasedAt, ripple_->started + kSpread) + kFade;
    if (done) {
      ripple_.reset();
    } else {
      scheduleTick();
    }
    rebuild();
  }

  // Zeroes ticker_ even when no app is running, so a later press can schedule again.
  void stopTicking() {
    if (ticker_ != 0 && AppBinding::isRunning()) {
      AppBinding::instance().cancelFrameCallback(ticker_);
    }
    ticker_ = 0;
  }

  bool hovered_ = false;
  bool pressed_ = false;
  std::optional<Ripple> ripple_;
  std::uint64_t ticker_ = 0;
  FocusNode focusNode_;
  KeyboardFocus keyboardFocus_{[this] { rebuild(); }};
};

}  // namespace

std::unique_ptr<StateBase> InkSurface::createState() const {
  return std::make_unique<InkSurfaceState>();
}

}  // namespace jw::ui
