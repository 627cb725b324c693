/*
 * Draws the circular progress indicator. `CircularProgressState` turns the control's settings into
 * an `Arc` on each build, and `ProgressRing` hands that arc to a `RenderProgressRing` node. With a
 * value the arc is fixed and the frame callback is stopped. Without one, each build requests the
 * next frame; that frame's callback updates `elapsed_` and rebuilds, and the rebuild requests
 * another frame. This loop runs until a value is set or the state is released.
 */
#include "platform/toolkit/material/progress/circular_progress.h"

#include <chrono>
#include <cmath>

#include "platform/toolkit/material/progress/render_progress_ring.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

using std::chrono::microseconds;

// Binds a `RenderProgressRing` node; `setArc` skips the repaint when the arc is unchanged.
struct ProgressRing {
  Key key{};
  RenderProgressRing::Arc arc{};

  using Node = RenderProgressRing;
  void updateNode(RenderProgressRing& node) const { node.setArc(arc); }
};

// One cycle of the indeterminate ring: the arc's head runs ahead while its tail waits, then the
// tail catches up, all while the whole turns.
constexpr double kCycleSeconds = 1.333;

double easeInOut(double t) {
  return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

class CircularProgressState final : public State<CircularProgress> {
 public:
  Control build(BuildContext& context) override {
    const CircularProgress& c = control();
    const ColorScheme& colors = Theme::of(context).colors;
    RenderProgressRing::Arc arc{.strokeWidth = c.strokeWidth,
                                .color = c.color.value_or(colors.primary)};
    if (c.value) {
      // Values outside 0 to 1 are clamped, so 1.5 draws a full ring.
      arc.sweep = std::clamp(*c.value, 0.0, 1.0);
      arc.track = colors.secondaryContainer;
      stop();
    } else {
      // `phase` runs over [0, 1) once per cycle. In the first half the head grows while the tail
      // stays at 0; in the second half the tail catches up while the head stays at 1. At phase
      // 0.25 the head is 0.5, so the sweep is 0.03 + 0.375 = 0.405 turns.
      const double phase = std::fmod(elapsed_, kCycleSeconds) / kCycleSeconds;
      const double head = easeInOut(std::min(1.0, phase * 2));
      const double tail = easeInOut(std::max(0.0, phase * 2 - 1));
      // Keeps a short arc visible when the head and tail meet at the ends of a cycle.
      const double minimum = 0.03;
      // Turns 0.3 turns per second plus the tail's advance; `fmod` keeps the start within one
      // turn.
      arc.start = std::fmod(elapsed_ * 0.3 + tail * 0.75, 1.0);
      arc.sweep = minimum + (head - tail) * 0.75;
      start();
    }
    return SizedBox{.width = c.size, .height = c.size, .child = ProgressRing{.arc = arc}};
  }

 protected:
  void release() override { stop(); }

 private:
  void start() {
    // Does nothing while a frame callback is pending, so each build requests at most one; with no
    // running app binding there is no animation.
    if (ticker_ != 0 || !AppBinding::isRunning()) {
      return;
    }
    // The callback returns at once when the `inPlace()` value captured at request time is false.
    ticker_ = AppBinding::instance().onNextFrame([this, inPlace = inPlace()](microseconds t) {
      if (!inPlace) {
        return;
      }
      // Cleared before the rebuild so that the `start()` called from `build` can request the next
      // frame.
      ticker_ = 0;
      // The first frame's time is the zero point; `elapsed_` is seconds since then, converted from
      // microseconds.
      if (!first_) {
        first_ = t;
      }
      elapsed_ = static_cast<double>((t - *first_).count()) / 1e6;
      rebuild();
    });
  }

  // Cancels only a pending callback while the binding runs, but resets the handle in every case.
  void stop() {
    if (ticker_ != 0 && AppBinding::isRunning()) {
      AppBinding::instance().cancelFrameCallback(ticker_);
    }
    ticker_ = 0;
  }

  // Handle of the pending frame callback; 0 when none is pending.
  std::uint64_t ticker_ = 0;
  std::optional<microseconds> first_;
  double elapsed_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> CircularProgress::createState() const {
  return std::make_unique<CircularProgressState>();
}

}  // namespace jw::ui
