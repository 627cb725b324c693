#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_proxy.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A child kept in place, laid out, but neither drawn nor hit while `hidden`: a page under the
// page on top keeps its state without costing a paint. An `inert` child is drawn but not hit: a
// page on its way out.
class RenderOffstage final : public RenderProxy {
 public:
  void setHidden(bool hidden, bool inert);
  void paint(PaintContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;

 private:
  bool hidden_ = false;
  bool inert_ = false;
};

struct Offstage {
  Key key{};
  bool hidden = false;
  bool inert = false;
  Control child{};

  using Node = RenderOffstage;
  void updateNode(RenderOffstage& node) const { node.setHidden(hidden, inert); }
};

}  // namespace jw::ui
