/*
 * Keeps an element's render node and its child elements in step with each new description.
 * performRebuild updates the node, then reconciles the one child or the child list, then hands the
 * children's nodes to the node; childNodeChanged repeats only that last step. During list
 * reconciliation the previous children sit in matching_, so forEachChild and takeChild still reach
 * them if a child's build moves one of them elsewhere. release takes the node out of its parent
 * and detaches it from its owner.
 */
#include "platform/toolkit/widgets/render_element.h"

#include <algorithm>
#include <unordered_map>

#include "platform/toolkit/rendering/render_multi_child.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

void RenderElement::forEachChild(const std::function<void(Element&)>& visit) {
  // Also visits matching_, skipping the slots already taken, so children that are still being
  // matched are reached.
  if (child_ != nullptr) {
    visit(*child_);
  }
  for (const std::unique_ptr<Element>& child : children_) {
    visit(*child);
  }
  for (const std::unique_ptr<Element>& child : matching_) {
    if (child != nullptr) {
      visit(*child);
    }
  }
}

void RenderElement::onMount() {
  // The node is created once, at mount, and records this element as its creator.
  node_ = createNode();
  node_->setCreator(this);
}

void RenderElement::performRebuild() {
  // The node is updated before the children, whatever kind of children it has.
  updateNode(*node_);
  switch (kind_) {
    case Children::none:
      return;
    case Children::one:
      updateChild(child_, *childControl());
      break;
    case Children::many:
      updateChildren(*childControls());
      break;
  }
  placeChildNodes();
}

void RenderElement::updateChildren(const std::vector<Control>& controls) {
  // A child's build may move one of the old children away (a global key): they are a member.
  std::vector<std::unique_ptr<Element>>& old = matching_;
  // Left over when a build threw while they were matched.
  for (std::unique_ptr<Element>& left : old) {
    if (left != nullptr) {
      children_.push_back(std::move(left));
    }
  }
  old.clear();
  // old now holds the previous children, and children_ starts empty.
  old.swap(children_);
  std::unordered_map<Key, std::size_t> keyed;
  std::vector<std::size_t> unkeyed;
  // Indexes the old children: keyed ones by key, unkeyed ones in order. If a key is repeated,
  // emplace keeps the first, and the others are discarded at the end.
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (old[i]->control().key().isEmpty()) {
      unkeyed.push_back(i);
    } else {
      keyed.emplace(old[i]->control().key(), i);
    }
  }
  std::size_t nextUnkeyed = 0;
  children_.reserve(controls.size());
  for (const Control& control : controls) {
    // Empty descriptions get no element and leave no gap in children_.
    if (control.isEmpty()) {
      continue;
    }
    std::unique_ptr<Element> slot;
    // A keyed description can take only the old child with that key, and only if it matches. An
    // unkeyed one tries the next unkeyed old child in order. For example, with old [A, k1, B] and
    // new [k1, C, D], k1 is reused, C is tried against A, and D against B.
    if (!control.key().isEmpty()) {
      if (const auto found = keyed.find(control.key()); found != keyed.end()) {
        std::unique_ptr<Element>& candidate = old[found->second];
        // A candidate already moved out is null. A candidate that fails to match stays in old and
        // is discarded below.
        if (candidate != nullptr && candidate->control().matches(control)) {
          slot = std::move(candidate);
        }
      }
    } else if (nextUnkeyed < unkeyed.size()) {
      std::unique_ptr<Element>& candidate = old[unkeyed[nextUnkeyed++]];
      if (candidate != nullptr && candidate->control().matches(control)) {
        slot = std::move(candidate);
      }
    }
    updateChild(slot, control);
    children_.push_back(std::move(slot));
  }
  // Old children that no description took are discarded.
  for (std::unique_ptr<Element>& left : old) {
    if (left != nullptr) {
      discard(std::move(left));
    }
  }
  old.clear();
}

std::unique_ptr<Element> RenderElement::takeChild(Element& child) {
  // Tries the single child first, then the list, then the children being matched.
  if (child_.get() == &child) {
    return std::move(child_);
  }
  for (auto* list : {&children_, &matching_}) {
    const auto found = std::find_if(list->begin(), list->end(),
                                    [&](const auto& held) { return held.get() == &child; });
    if (found != list->end()) {
      std::unique_ptr<Element> taken = std::move(*found);
      // In matching_ the slot is left null instead of being erased, because updateChildren refers
      // to the old children by position.
      if (list == &children_) {
        list->erase(found);
      }
      return taken;
    }
  }
  // This element does not hold the child.
  return nullptr;
}

void RenderElement::placeChildNodes() {
  switch (kind_) {
    case Children::none:
      return;
    case Children::one:
      // With one child the node is a RenderProxy; it gets the child's node, or null when there is
      // no child.
      static_cast<RenderProxy&>(*node_).setChild(child_ != nullptr ? child_->renderNode()
                                                                   : nullptr);
      return;
    case Children::many: {
      std::vector<RenderNode*> nodes;
      nodes.reserve(children_.size());
      for (const std::unique_ptr<Element>& child : children_) {
        // Children with no node of their own are left out of the list node's children.
        if (RenderNode* node = child->renderNode(); node != nullptr) {
          nodes.push_back(node);
        }
      }
      static_cast<RenderMultiChild&>(*node_).setChildren(std::move(nodes));
      return;
    }
  }
}

void RenderElement::childNodeChanged() {
  placeChildNodes();
}

void RenderElement::release() {
  node_->release();
  // Takes the node out of its parent and then, if it still has an owner, detaches it.
  if (RenderNode* parent = node_->parent(); parent != nullptr) {
    parent->removeChild(*node_);
  }
  if (node_->owner() != nullptr) {
    node_->detach();
  }
}

}  // namespace jw::ui
