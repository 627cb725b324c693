#pragma once

#include "platform/toolkit/widgets/focus/focus_node.h"

namespace jw::ui {

// A group of focus nodes that Tab moves within (a page, a dialog). It remembers which of its
// nodes had the focus last, so that asking the scope for the focus gives it back to that node.
class FocusScope : public FocusNode {
 public:
  // Focuses the node that had the focus last, while it is still inside; else the scope itself.
  void requestFocus() override;
  FocusNode* lastFocused() const { return lastFocused_; }

 protected:
  bool isScope() const override { return true; }

 private:
  friend class FocusManager;
  friend class FocusNode;
  FocusNode* lastFocused_ = nullptr;
};

}  // namespace jw::ui
