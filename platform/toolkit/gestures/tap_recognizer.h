#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/toolkit/gestures/gesture_recognizer.h"

namespace jw::ui {

// A press and release of the primary button (or a touch) that moves less than the tap slop.
// A second tap soon after and near the first is also a double tap (both callbacks run).
class TapRecognizer final : public GestureRecognizer {
 public:
  struct Callbacks {
    std::function<void(Offset local)> onTapDown{};
    std::function<void()> onTapCancel{};
    std::function<void()> onTap{};
    std::function<void()> onDoubleTap{};
  };

  void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

  void addPointer(const PointerEvent& down) override;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(std::int64_t pointer) override;
  void rejectGesture(std::int64_t pointer) override;

 private:
  void finish();

  Callbacks callbacks_;
  std::optional<std::int64_t> pointer_;
  Offset downAt_;
  std::chrono::microseconds downTime_{};
  bool won_ = false;
  bool released_ = false;
  std::optional<std::chrono::microseconds> lastTapTime_;
  Offset lastTapAt_;
};

}  // namespace jw::ui
