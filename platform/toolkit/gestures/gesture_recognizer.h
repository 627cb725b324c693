#pragma once

#include <cstdint>
#include <set>

#include "platform/toolkit/foundation/pointer_event.h"

namespace jw::ui {

// Turns the events of the pointers it is given into one kind of gesture, competing in the
// gesture arena with the other recognizers under the same pointer. Owned by the control that
// uses it; leaves the arenas when destroyed.
class GestureRecognizer {
 public:
  GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;
  virtual ~GestureRecognizer();

  // A pointer went down over the recognizer's control: follow it.
  virtual void addPointer(const PointerEvent& down) = 0;
  // Later events of a followed pointer, in the control's space.
  virtual void handleEvent(const PointerEvent& event) = 0;
  // The arena's decision for a pointer.
  virtual void acceptGesture(std::int64_t pointer) = 0;
  virtual void rejectGesture(std::int64_t pointer) = 0;

 protected:
  void enterArena(std::int64_t pointer);
  void claim(std::int64_t pointer);
  void giveUp(std::int64_t pointer);
  bool isFollowing(std::int64_t pointer) const { return pointers_.contains(pointer); }
  void stopFollowing(std::int64_t pointer) { pointers_.erase(pointer); }

 private:
  std::set<std::int64_t> pointers_;
};

}  // namespace jw::ui
