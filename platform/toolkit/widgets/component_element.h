#pragma once

#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

// An element whose content is one control that it builds: composed controls, stateful ones,
// inherited data. It draws nothing itself; its render node is its child's.
class ComponentElement : public Element {
 public:
  using Element::Element;

  void forEachChild(const std::function<void(Element&)>& visit) override;
  RenderNode* renderNode() const override;
  Element* child() const { return child_.get(); }

 protected:
  virtual Control build() = 0;
  void performRebuild() override;
  void afterUpdate(const Control&) override {}
  std::unique_ptr<Element> takeChild(Element& child) override;

 private:
  std::unique_ptr<Element> child_;
  bool built_ = false;
};

}  // namespace jw::ui
