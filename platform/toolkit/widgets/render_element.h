#pragma once

#include <memory>
#include <vector>

#include "platform/toolkit/rendering/render_node.h"
#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

// An element that owns a render node and keeps its children's nodes in it: none, one (a
// RenderProxy) or a list (a RenderMultiChild). Children in a list are matched to the new
// descriptions by key, the unkeyed ones by their order among the unkeyed.
class RenderElement : public Element {
 public:
  enum class Children { none, one, many };

  RenderElement(Control control, Children children)
      : Element(std::move(control)), kind_(children) {}

  void forEachChild(const std::function<void(Element&)>& visit) override;
  RenderNode* renderNode() const override { return node_.get(); }

 protected:
  virtual std::unique_ptr<RenderNode> createNode() const = 0;
  virtual void updateNode(RenderNode& node) const = 0;
  virtual const Control* childControl() const { return nullptr; }
  virtual const std::vector<Control>* childControls() const { return nullptr; }

  void onMount() override;
  void performRebuild() override;
  void afterUpdate(const Control&) override {}
  void release() override;
  void childNodeChanged() override;
  std::unique_ptr<Element> takeChild(Element& child) override;

 private:
  void updateChildren(const std::vector<Control>& controls);
  void placeChildNodes();

  const Children kind_;
  std::unique_ptr<RenderNode> node_;
  std::unique_ptr<Element> child_;
  std::vector<std::unique_ptr<Element>> children_;
  // The children of the last build while the new ones are matched to them.
  std::vector<std::unique_ptr<Element>> matching_;
};

// The element of a description D that names its node type (`using Node = RenderPadding;`),
// brings it up to date (`void updateNode(RenderPadding&) const`) and may have a `child` or
// `children`.
template <class D>
class RenderElementOf final : public RenderElement {
 public:
  explicit RenderElementOf(Control control) : RenderElement(std::move(control), childrenOf()) {}

 protected:
  std::unique_ptr<RenderNode> createNode() const override {
    return std::make_unique<typename D::Node>();
  }
  void updateNode(RenderNode& node) const override {
    control().template as<D>().updateNode(static_cast<typename D::Node&>(node));
  }
  const Control* childControl() const override {
    if constexpr (requires(const D& d) { d.child; }) {
      return &control().template as<D>().child;
    } else {
      return nullptr;
    }
  }
  const std::vector<Control>* childControls() const override {
    if constexpr (requires(const D& d) { d.children; }) {
      return &control().template as<D>().children;
    } else {
      return nullptr;
    }
  }

 private:
  static constexpr Children childrenOf() {
    if constexpr (requires(const D& d) { d.children; }) {
      return Children::many;
    } else if constexpr (requires(const D& d) { d.child; }) {
      return Children::one;
    } else {
      return Children::none;
    }
  }
};

}  // namespace jw::ui
