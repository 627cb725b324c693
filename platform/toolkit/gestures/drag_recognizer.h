#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "platform/toolkit/gestures/gesture_recognizer.h"

namespace jw::ui {

// Which movement starts a drag: any (pan), or mostly along one axis (a horizontal swipe, a
// vertical scroll).
enum class DragAxis { free, horizontal, vertical };

// A drag: the pointer, its button held, moves past the drag slop (along the axis, when one is
// set). Updates then follow every move until the pointer goes up.
class DragRecognizer final : public GestureRecognizer {
 public:
  struct Callbacks {
    // Where the pointer went down, in the control's space.
    std::function<void(Offset local)> onStart{};
    // The movement since the last update (along the axis only, when one is set).
    std::function<void(Offset delta, Offset local)> onUpdate{};
    // Pixels per second at the end, along the axis when one is set.
    std::function<void(Offset velocity)> onEnd{};
    std::function<void()> onCancel{};
  };

  explicit DragRecognizer(DragAxis axis = DragAxis::free) : axis_(axis) {}
  void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

  void addPointer(const PointerEvent& down) override;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(std::int64_t pointer) override;
  void rejectGesture(std::int64_t pointer) override;

 private:
  Offset alongAxis(Offset delta) const;
  Offset velocity() const;
  void reset();
  void start();

  DragAxis axis_;
  Callbacks callbacks_;
  std::optional<std::int64_t> pointer_;
  PointerDevice device_ = PointerDevice::mouse;
  Offset downLocal_;
  Offset lastLocal_;
  Offset pending_;
  bool dragging_ = false;
  bool accepted_ = false;
  struct Sample {
    std::chrono::microseconds time;
    Offset position;
  };
  std::deque<Sample> samples_;
};

}  // namespace jw::ui
