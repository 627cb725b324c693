#pragma once

#include "platform/toolkit/painting/box_decoration.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Paints a decoration behind its child. A filled decoration counts as hit where it paints.
class RenderDecoratedBox final : public RenderProxy {
 public:
  void setDecoration(const BoxDecoration& decoration);
  void paint(PaintContext& context, Offset offset) override;

 protected:
  bool hitTestSelf(Offset position) override;

 private:
  BoxDecoration decoration_;
};

}  // namespace jw::ui
