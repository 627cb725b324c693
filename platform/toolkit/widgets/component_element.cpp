#include "platform/toolkit/widgets/component_element.h"

namespace jw::ui {

void ComponentElement::forEachChild(const std::function<void(Element&)>& visit) {
  if (child_ != nullptr) {
    visit(*child_);
  }
}

RenderNode* ComponentElement::renderNode() const {
  return child_ != nullptr ? child_->renderNode() : nullptr;
}

std::unique_ptr<Element> ComponentElement::takeChild(Element& child) {
  return child_.get() == &child ? std::move(child_) : nullptr;
}

void ComponentElement::performRebuild() {
  RenderNode* before = renderNode();
  const Control built = build();
  updateChild(child_, built);
  // On the first build the parent puts the node in place itself.
  if (built_ && renderNode() != before) {
    childNodeChanged();
  }
  built_ = true;
}

}  // namespace jw::ui
