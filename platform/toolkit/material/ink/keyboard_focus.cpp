/*
 * Tracks whether a focus node holds primary focus in a window whose focus shows highlights, and
 * calls the owner's callback when that changes. watch replaces the node listener. refresh adds a
 * listener on the window's focus while the node is focused and removes it once the node is not, so
 * an unfocused control costs the window nothing.
 */
#include "platform/toolkit/material/ink/keyboard_focus.h"

#include "platform/toolkit/widgets/focus/keyboard.h"

namespace jw::ui {

void KeyboardFocus::watch(FocusNode* node, Keyboard* keyboard) {
  if (node == node_ && keyboard == keyboard_) {
    return;
  }
  if (windowListener_ != 0) {
    keyboard_->focus().removeListener(windowListener_);
    windowListener_ = 0;
  }
  if (node_ != nullptr) {
    node_->removeListener(nodeListener_);
  }
  // A node is kept only together with a keyboard, and a keyboard only with a node, so refresh can
  // use keyboard_ whenever node_ is set.
  node_ = keyboard != nullptr ? node : nullptr;
  keyboard_ = node_ != nullptr ? keyboard : nullptr;
  if (node_ != nullptr) {
    nodeListener_ = node_->addListener([this] { refresh(true); });
  }
  // The owner asked, and builds with what shown() says now.
  refresh(false);
}

void KeyboardFocus::refresh(bool tell) {
  const bool focused = node_ != nullptr && node_->hasPrimaryFocus();
  if (focused && windowListener_ == 0) {
    windowListener_ = keyboard_->focus().addListener([this] { refresh(true); });
  } else if (!focused && windowListener_ != 0) {
    keyboard_->focus().removeListener(windowListener_);
    windowListener_ = 0;
  }
  // The highlight state is read from the window every time, so a pointer press on a focused node
  // can hide the ring without the node's own focus changing.
  const bool shown = focused && keyboard_->focus().showsFocusHighlight();
  if (shown != shown_) {
    shown_ = shown;
    if (tell && onChange_) {
      onChange_();
    }
  }
}

}  // namespace jw::ui
