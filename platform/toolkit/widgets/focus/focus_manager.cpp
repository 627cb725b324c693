/*
 * Keeps one window's focus tree. attach and detach link and unlink nodes. moveTo marks the chain
 * from the primary focus up to the root and tells every node whose hasFocus() changed. dispatchKey
 * offers a key up that chain and then handles Tab. Tab collects the stops of the current scope,
 * orders them in rows read top to bottom and left to right, and steps through them with
 * wrap-around. Scopes remember their last focused node, and detach clears any memory of a node
 * that leaves, so no scope can hand the focus to a node outside the tree.
 */
#include "platform/toolkit/widgets/focus/focus_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace jw::ui {
namespace {

// A traversal stop with the rectangle its locate() gave, kept together for sorting.
struct Placed {
  FocusNode* node;
  Rect rect;
};

// Groups are not stops of their own: Tab goes to the nodes inside them.
void collectTraversable(FocusNode& node, FocusStops stops, std::vector<Placed>& out) {
  for (FocusNode* child : node.children()) {
    // A scope is its own enclosingScope(), so this test leaves groups out as stops.
    if (child->canRequestFocus && !child->skipTraversal && child->locate &&
        child->enclosingScope() != child && (stops == FocusStops::all || child->editsText)) {
      // A node that is not laid out now (locate gives nothing) is left out of the order.
      if (const std::optional<Rect> rect = child->locate()) {
        out.push_back({child, *rect});
      }
    }
    // Recursion happens whether or not the child is a stop, so nodes inside skipped nodes and
    // inside nested groups are still reached.
    collectTraversable(*child, stops, out);
  }
}

// Rows top to bottom, each row left to right: a node joins the row of the topmost unplaced node
// when its vertical centre lies within that node's height. Ties keep tree order.
std::vector<FocusNode*> inReadingOrder(std::vector<Placed> placed) {
  // Sorting by top makes the first entry not yet taken the topmost one left, which then starts the
  // next row.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.top < b.rect.top; });
  std::vector<FocusNode*> order;
  std::vector<bool> taken(placed.size(), false);
  for (std::size_t first = 0; first < placed.size(); ++first) {
    if (taken[first]) {
      continue;
    }
    const Rect band = placed[first].rect;
    std::vector<Placed> row;
    for (std::size_t i = first; i < placed.size(); ++i) {
      // The band is the first node's rectangle alone and does not grow. For example, A {top 0,
      // bottom 20, left 100} and B {top 4, bottom 16, left 10}: B's centre is 10, which lies in
      // 0..20, so one row holds both, ordered B then A. A node with top 30 starts the next row.
      const double centre = (placed[i].rect.top + placed[i].rect.bottom) / 2;
      if (!taken[i] && (i == first || (centre >= band.top && centre <= band.bottom))) {
        taken[i] = true;
        row.push_back(placed[i]);
      }
    }
    // A stable sort keeps equal lefts in their top order, then in tree order.
    std::stable_sort(row.begin(), row.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.left < b.rect.left; });
    for (const Placed& p : row) {
      order.push_back(p.node);
    }
  }
  return order;
}

// True when `ancestor` is the node itself or any node above it; a null node gives false.
bool isInside(const FocusNode* node, const FocusNode& ancestor) {
  for (; node != nullptr; node = node->parent()) {
    if (node == &ancestor) {
      return true;
    }
  }
  return false;
}

}  // namespace

FocusManager::FocusManager() {
  root_.manager_ = this;
  // The root starts as the primary focus, so primaryFocus() begins at the root scope.
  focus(&root_);
}

FocusManager::~FocusManager() {
  // Each detach takes the child out of root_.children_, so the loop ends. It also clears manager_
  // in every subtree, so their destructors do not call back into this manager.
  while (!root_.children_.empty()) {
    detach(*root_.children_.back());
  }
  root_.manager_ = nullptr;
}

void FocusManager::attach(FocusNode& node, FocusNode& parent) {
  // Detaching first keeps a node in at most one children list. A node that held the focus gives it
  // to its old scope before joining the new parent.
  if (node.manager_ != nullptr) {
    detach(node);
  }
  node.manager_ = this;
  node.parent_ = &parent;
  parent.children_.push_back(&node);
}

void FocusManager::detach(FocusNode& node) {
  // Nodes of another manager, and the root itself, are left as they are.
  if (node.manager_ != this || &node == &root_) {
    return;
  }
  FocusNode* parent = node.parent_;
  // Only scopes above the node are checked here; scopes inside the subtree are cleared by
  // remove().
  for (FocusNode* above = parent; above != nullptr; above = above->parent_) {
    if (above->isScope()) {
      auto& scope = static_cast<FocusScope&>(*above);
      if (isInside(scope.lastFocused_, node)) {
        scope.lastFocused_ = nullptr;
      }
    }
  }
  const bool hadFocus = node.hasFocus();
  // The chain is taken before unlinking. Afterwards chainOf(primary_) would stop at the detached
  // subtree, and moveTo could not reset the ancestors still in the tree.
  std::vector<FocusNode*> before = chainOf(primary_);
  std::erase(parent->children_, &node);
  node.parent_ = nullptr;
  // With manager_ cleared, moveTo below skips these nodes when it tells listeners.
  remove(node);
  if (hadFocus) {
    // moveTo is called directly, so the focus lands on the enclosing scope itself rather than on
    // that scope's remembered node.
    moveTo(std::move(before), parent->enclosingScope());
  }
}

void FocusManager::remove(FocusNode& node) {
  // Each child's parent link is cleared. The list itself is emptied only after the loop, so the
  // iteration is not disturbed.
  for (FocusNode* child : node.children_) {
    child->parent_ = nullptr;
    remove(*child);
  }
  node.children_.clear();
  node.manager_ = nullptr;
  if (node.isScope()) {
    static_cast<FocusScope&>(node).lastFocused_ = nullptr;
  }
}

std::vector<FocusNode*> FocusManager::chainOf(FocusNode* node) {
  std::vector<FocusNode*> chain;
  // The chain runs from the node up to the root. A null node gives an empty chain.
  for (; node != nullptr; node = node->parent_) {
    chain.push_back(node);
  }
  return chain;
}

void FocusManager::focus(FocusNode* node) {
  // Focusing the node that already holds the focus tells nobody.
  if (node != primary_) {
    moveTo(chainOf(primary_), node);
  }
}

void FocusManager::moveTo(std::vector<FocusNode*> before, FocusNode* node) {
  const std::vector<FocusNode*> after = chainOf(node);
  // Every node is reset first and then set, so nodes that lie in both chains end at 1.
  for (FocusNode* n : before) {
    n->focusDepth_ = 0;
  }
  for (FocusNode* n : after) {
    n->focusDepth_ = 1;
    // Each scope above `node` on the new chain remembers it; a focused scope does not remember
    // itself.
    if (n != node && n->isScope()) {
      static_cast<FocusScope*>(n)->lastFocused_ = node;
    }
  }
  primary_ = node;
  const auto contains = [](const std::vector<FocusNode*>& chain, FocusNode* n) {
    return std::find(chain.begin(), chain.end(), n) != chain.end();
  };
  // Listeners may move the focus again; each is told with the state it sees then. Nodes just
  // taken out of the tree lose the focus silently: their controls are going away.
  for (FocusNode* n : before) {
    if (!contains(after, n) && n->manager_ == this) {
      n->notifyListeners();
    }
  }
  // Example: the focus moves from field F to button B, both in page P under root R. The chains are
  // [F,P,R] and [B,P,R]. F is told it lost the focus and B that it gained it; P and R are not
  // told.
  for (FocusNode* n : after) {
    if (!contains(before, n)) {
      n->notifyListeners();
    }
  }
  notifyListeners();
}

KeyResult FocusManager::dispatchKey(const KeyEvent& event) {
  for (FocusNode* n = primary_; n != nullptr; n = n->parent_) {
    if (n->onKey) {
      if (const KeyResult result = n->onKey(event); result != KeyResult::ignored) {
        return result;
      }
    }
  }
  // Only Shift may be held with Tab, and Shift makes it go back. Repeats count as presses, so
  // holding Tab keeps moving the focus.
  const std::uint32_t others = kControl | kAlt | kMeta;
  if (isPress(event) && event.key == keys::tab && (event.modifiers & others) == 0) {
    moveFocus(event.has(kShift) ? TraversalDirection::previous : TraversalDirection::next);
    return KeyResult::handled;
  }
  return KeyResult::ignored;
}

bool FocusManager::moveFocus(TraversalDirection direction, FocusStops stops) {
  // Falls back to the root when no node holds the focus.
  FocusNode* current = primary_ != nullptr ? primary_ : &root_;
  FocusScope* scope = current->enclosingScope();
  std::vector<Placed> placed;
  collectTraversable(*scope, stops, placed);
  const std::vector<FocusNode*> order = inReadingOrder(std::move(placed));
  if (order.empty()) {
    return false;
  }
  const auto at = std::find(order.begin(), order.end(), current);
  FocusNode* target;
  // When the current node is not in the order (a scope, or a node not laid out), next goes to the
  // first stop and previous to the last.
  if (at == order.end()) {
    target = direction == TraversalDirection::next ? order.front() : order.back();
  } else {
    const std::size_t i = static_cast<std::size_t>(at - order.begin());
    const std::size_t n = order.size();
    // Adding n before subtracting keeps the unsigned index from going below zero. For example,
    // with n = 3 and i = 0, previous gives (0 + 3 - 1) % 3 = 2, the last stop.
    target = order[direction == TraversalDirection::next ? (i + 1) % n : (i + n - 1) % n];
  }
  // The highlight is turned on before the focus moves, so controls told of the new focus already
  // see showsFocusHighlight() as true.
  setHighlight(true);
  target->requestFocus();
  return true;
}

void FocusManager::setHighlight(bool on) {
  // Listeners are told only when the value changes.
  if (highlight_ != on) {
    highlight_ = on;
    notifyListeners();
  }
}

}  // namespace jw::ui
