#pragma once

#include <functional>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

class RenderConstraintsCallback;

// Builds its content for the width it is given, during layout, and again whenever that width
// changes: `WidthBuilder{.builder = [](BuildContext&, double width) { ... }}`.
struct WidthBuilder {
  Key key{};
  std::function<Control(BuildContext&, double width)> builder{};

  class ElementType final : public Element {
   public:
    explicit ElementType(Control control);
    ~ElementType() override;
    void forEachChild(const std::function<void(Element&)>& visit) override;
    RenderNode* renderNode() const override;

   protected:
    void onMount() override;
    void performRebuild() override;
    void afterUpdate(const Control&) override {}
    void release() override;
    void childNodeChanged() override;
    std::unique_ptr<Element> takeChild(Element& child) override;

   private:
    void buildFor(double width);

    std::unique_ptr<RenderConstraintsCallback> node_;
    std::unique_ptr<Element> child_;
  };
};

}  // namespace jw::ui
