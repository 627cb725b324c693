/*
 * Node-side entry points of the focus tree: most calls go through the node's manager and do
 * nothing while the node is detached, and FocusScope's request goes back to the node it remembers.
 */
#include "platform/toolkit/widgets/focus/focus_node.h"

#include "platform/toolkit/widgets/focus/focus_manager.h"

namespace jw::ui {

FocusNode::~FocusNode() {
  // Destroying an attached node detaches it with its subtree, and first moves the focus out if it
  // held it.
  if (manager_ != nullptr) {
    manager_->detach(*this);
  }
}

bool FocusNode::hasPrimaryFocus() const {
  return manager_ != nullptr && manager_->primaryFocus() == this;
}

void FocusNode::requestFocus() {
  if (manager_ != nullptr && canRequestFocus) {
    manager_->focus(this);
  }
}

void FocusNode::unfocus() {
  if (manager_ == nullptr || !hasFocus()) {
    return;
  }
  // For a scope, the search starts at the parent, so the focus goes outward. The memory is cleared
  // so that asking this scope for the focus later does not return it to the node that gave it up.
  FocusScope* scope = parent_ != nullptr ? parent_->enclosingScope() : &manager_->root();
  scope->lastFocused_ = nullptr;
  manager_->focus(scope);
}

FocusScope* FocusNode::enclosingScope() {
  for (FocusNode* node = this; node != nullptr; node = node->parent_) {
    if (node->isScope()) {
      return static_cast<FocusScope*>(node);
    }
  }
  return nullptr;
}

void FocusScope::requestFocus() {
  if (!attached() || !canRequestFocus) {
    return;
  }
  // The scope takes the focus itself when its remembered node is gone, detached or not allowed the
  // focus.
  if (lastFocused_ != nullptr && lastFocused_->attached() && lastFocused_->canRequestFocus) {
    lastFocused_->requestFocus();
  } else {
    FocusNode::requestFocus();
  }
}

}  // namespace jw::ui
