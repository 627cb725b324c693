#pragma once

#include <functional>

#include "platform/toolkit/foundation/listenable.h"

namespace jw::ui {

class FocusNode;
class Keyboard;

// Whether a control's focus node holds the focus that the keyboard gave it (Tab), not one a
// pointer press gave: what the focus indicator shows. Tells its owner when that changes. Owned
// by a control's state, which stops watching in its release; event loop thread only.
class KeyboardFocus {
 public:
  explicit KeyboardFocus(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;
  ~KeyboardFocus() { watch(nullptr, nullptr); }

  // Watches `node` in the window of `keyboard`; with either null, nothing is shown.
  void watch(FocusNode* node, Keyboard* keyboard);
  bool shown() const { return shown_; }

 private:
  void refresh(bool tell);

  std::function<void()> onChange_;
  FocusNode* node_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  ListenerId nodeListener_ = 0;
  // The window's focus is listened to only while the node holds it.
  ListenerId windowListener_ = 0;
  bool shown_ = false;
};

}  // namespace jw::ui
