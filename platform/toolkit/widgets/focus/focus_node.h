#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/toolkit/foundation/change_notifier.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/widgets/focus/keys.h"

namespace jw::ui {

class FocusManager;
class FocusScope;

// One place that can hold the keyboard focus: a text field, a button, a holder around a page.
// A screen's state owns the node (as long as it needs to ask for the focus); the control that
// shows it attaches it to the focus tree, under the nearest enclosing node, while it is shown.
// Listeners are told when hasFocus() changes while it is in the tree. Lives on the event loop.
class FocusNode : public ChangeNotifier {
 public:
  FocusNode() = default;
  ~FocusNode() override;

  // It, or a node inside it, holds the focus.
  bool hasFocus() const { return focusDepth_ > 0; }
  // It holds the focus itself: keys go to it first.
  bool hasPrimaryFocus() const;
  bool attached() const { return manager_ != nullptr; }

  // Takes the focus now when attached and allowed to; otherwise nothing happens.
  virtual void requestFocus();
  // Gives the focus to the enclosing scope when this node or one inside it holds it.
  void unfocus();

  // Whether it may take the focus at all, and whether Tab passes it by.
  bool canRequestFocus = true;
  bool skipTraversal = false;
  // It belongs to a text field: Enter in a field moves on to the next of these.
  bool editsText = false;
  // Gets keys while it or a node inside it holds the focus, innermost first.
  std::function<KeyResult(const KeyEvent&)> onKey;
  // Where it is on screen, for the reading order of Tab; none while it is not laid out.
  std::function<std::optional<Rect>()> locate;

  FocusNode* parent() const { return parent_; }
  const std::vector<FocusNode*>& children() const { return children_; }
  // The nearest scope that holds this node (itself when it is one).
  FocusScope* enclosingScope();

 protected:
  virtual bool isScope() const { return false; }

 private:
  friend class FocusManager;

  FocusManager* manager_ = nullptr;
  FocusNode* parent_ = nullptr;
  std::vector<FocusNode*> children_;
  // 1 for the primary focus and each of its ancestors, 0 elsewhere.
  int focusDepth_ = 0;
};

}  // namespace jw::ui
