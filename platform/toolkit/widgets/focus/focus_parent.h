#pragma once

namespace jw::ui {

class FocusNode;
class Keyboard;

// What a place in the tree knows of focus: the window's keyboard and the focus node that new
// nodes below attach under. Provided by FocusRoot and every Focus and FocusGroup.
struct FocusParent {
  FocusNode* node = nullptr;
  Keyboard* keyboard = nullptr;

  friend bool operator==(const FocusParent&, const FocusParent&) = default;
};

}  // namespace jw::ui
