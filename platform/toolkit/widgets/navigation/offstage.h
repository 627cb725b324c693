#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_proxy.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A child kept in place, laid out, but neither drawn nor hit while `hidden`: a page under the
// page on top keeps its state without costing a paint.
class RenderOffstage final : public RenderProxy {
 public:
  void setHidden(bool hidden);
  void paint(PaintContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;

 private:
  bool hidden_ = false;
};

struct Offstage {
  Key key{};
  bool hidden = false;
  Control child{};

  using Node = RenderOffstage;
  void updateNode(RenderOffstage& node) const { node.setHidden(hidden); }
};

}  // namespace jw::ui
