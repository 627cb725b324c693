#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/toolkit/foundation/change_notifier.h"
#include "platform/toolkit/widgets/animation/curve.h"

namespace jw::ui {

enum class AnimationStatus { dismissed, forward, reverse, completed };

// A value from 0 to 1 that moves over `duration`, ticked by the engine's frames: forward to 1,
// in reverse to 0, or repeating. Listeners hear every tick. It asks for frames only while it
// runs, so that an idle screen costs nothing. A state object makes it at set-up and destroys it
// at release. Event loop thread only, with the toolkit running.
class AnimationController : public ChangeNotifier {
 public:
  explicit AnimationController(std::chrono::microseconds duration, double value = 0);
  ~AnimationController() override;

  double value() const { return value_; }
  // The value through `curve`.
  double valueThrough(Curve curve) const { return transform(curve, value_); }
  AnimationStatus status() const { return status_; }
  bool isAnimating() const { return frameCallback_.has_value(); }

  void forward();
  void reverse();
  // Forward again and again (back and forth with `reverses`) until stopped.
  void repeat(bool reverses = false);
  void stop();
  // Jumps to `value` without animating.
  void setValue(double value);

 private:
  void run(double target);
  void schedule();
  void tick(std::chrono::microseconds frameTime);

  std::chrono::microseconds duration_;
  double value_;
  AnimationStatus status_;
  double from_ = 0;
  double target_ = 1;
  std::optional<std::chrono::microseconds> startTime_;
  std::optional<std::uint64_t> frameCallback_;
  bool repeating_ = false;
  bool reverses_ = false;
};

}  // namespace jw::ui
