#pragma once

#include <functional>
#include <optional>

#include "platform/async/event_loop.h"
#include "platform/toolkit/gestures/gesture_recognizer.h"

namespace jw::ui {

// A press held still (within the tap slop) for the long-press time.
class LongPressRecognizer final : public GestureRecognizer {
 public:
  struct Callbacks {
    std::function<void(Offset local)> onLongPress{};
    std::function<void()> onLongPressUp{};
  };

  ~LongPressRecognizer() override;
  void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

  void addPointer(const PointerEvent& down) override;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(std::int64_t pointer) override;
  void rejectGesture(std::int64_t pointer) override;

 private:
  void stopTimer();
  void reset();
  void fire();

  Callbacks callbacks_;
  std::optional<std::int64_t> pointer_;
  std::optional<async::TimerId> timer_;
  Offset downAt_;
  Offset downLocal_;
  // The arena chose this recognizer; the long press happens once the time is also up.
  bool accepted_ = false;
  bool timeUp_ = false;
  bool fired_ = false;
};

}  // namespace jw::ui
