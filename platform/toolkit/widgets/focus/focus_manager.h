#pragma once

#include <vector>

#include "platform/toolkit/foundation/change_notifier.h"
#include "platform/toolkit/widgets/focus/focus_scope.h"
#include "platform/toolkit/widgets/focus/keys.h"

namespace jw::ui {

enum class TraversalDirection { next, previous };
// Where a move of the focus may stop: at every node Tab reaches, or only at text fields.
enum class FocusStops { all, fields };

// The focus tree of one window: its root scope, which node holds the focus, where keys go and
// how Tab moves. One per window; the controls reach it through the focus nodes around them.
// Listeners are told when the primary focus or showsFocusHighlight() changes. Event loop only.
class FocusManager final : public ChangeNotifier {
 public:
  FocusManager();
  ~FocusManager() override;

  FocusScope& root() { return root_; }
  const FocusScope& root() const { return root_; }
  // The node that gets keys first; the root scope when nothing else holds the focus.
  FocusNode* primaryFocus() const { return primary_; }

  // Puts `node` into the tree as the last child of `parent` (which is in the tree), taking it out
  // of wherever it was.
  void attach(FocusNode& node, FocusNode& parent);
  // Takes `node` and everything inside it out of the tree; the focus, if inside, goes to the
  // enclosing scope.
  void detach(FocusNode& node);

  // Offers a key to the primary focus, then to each node around it, until one does not ignore
  // it; gives what that one did.
  KeyResult dispatchKey(const KeyEvent& event);
  // Moves the focus to the next or previous node of the primary focus's scope in reading order
  // (top to bottom, then left to right), wrapping around; false when there is none to move to.
  bool moveFocus(TraversalDirection direction, FocusStops stops = FocusStops::all);

  // True after the keyboard moved the focus, false after a pointer press: whether controls
  // should draw their focus highlight.
  bool showsFocusHighlight() const { return highlight_; }
  void notePointerPress() { setHighlight(false); }

 private:
  friend class FocusNode;
  friend class FocusScope;

  static std::vector<FocusNode*> chainOf(FocusNode* node);
  void focus(FocusNode* node);
  // Moves the primary focus to `node`, given the chain that held it before.
  void moveTo(std::vector<FocusNode*> before, FocusNode* node);
  void setHighlight(bool on);
  void remove(FocusNode& node);

  FocusScope root_;
  FocusNode* primary_ = nullptr;
  bool highlight_ = false;
};

}  // namespace jw::ui
