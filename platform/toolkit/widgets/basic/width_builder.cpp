/*
 * The element behind WidthBuilder owns a RenderConstraintsCallback node. A rebuild only marks that
 * node, and the node's layout callback then builds the child for the offered maximum width inside
 * a scheduler pass. After each build, the child element's render node is linked under the callback
 * node.
 */
#include "platform/toolkit/widgets/basic/width_builder.h"

#include "platform/toolkit/rendering/render_constraints_callback.h"
#include "platform/toolkit/widgets/build_scheduler.h"

namespace jw::ui {

WidthBuilder::ElementType::ElementType(Control control) : Element(std::move(control)) {}

WidthBuilder::ElementType::~ElementType() = default;

void WidthBuilder::ElementType::forEachChild(const std::function<void(Element&)>& visit) {
  if (child_ != nullptr) {
    visit(*child_);
  }
}

RenderNode* WidthBuilder::ElementType::renderNode() const {
  return node_.get();
}

void WidthBuilder::ElementType::onMount() {
  node_ = std::make_unique<RenderConstraintsCallback>();
  node_->setCreator(this);
  node_->setCallback([this](const BoxConstraints& constraints) {
    // Running inside buildWithin keeps elements retired during this layout-time build alive until
    // the pass ends.
    scheduler().buildWithin([&] { buildFor(constraints.maxWidth); });
  });
}

void WidthBuilder::ElementType::performRebuild() {
  // The content is built in layout, for the width given there.
  node_->markNeedsCallback();
}

void WidthBuilder::ElementType::buildFor(double width) {
  // The callback can run after the element has left the tree, and the build is skipped then.
  if (!isMounted()) {
    return;
  }
  const Control built = control().as<WidthBuilder>().builder(*this, width);
  updateChild(child_, built);
  node_->setChild(child_ != nullptr ? child_->renderNode() : nullptr);
}

// The child now shows a different render node, so the callback node is relinked to it.
void WidthBuilder::ElementType::childNodeChanged() {
  node_->setChild(child_ != nullptr ? child_->renderNode() : nullptr);
}

std::unique_ptr<Element> WidthBuilder::ElementType::takeChild(Element& child) {
  return child_.get() == &child ? std::move(child_) : nullptr;
}

void WidthBuilder::ElementType::release() {
  node_->release();
  if (RenderNode* parent = node_->parent(); parent != nullptr) {
    parent->removeChild(*node_);
  }
  if (node_->owner() != nullptr) {
    node_->detach();
  }
}

}  // namespace jw::ui
