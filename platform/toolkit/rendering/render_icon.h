#pragma once

#include <memory>

#include "platform/engine/text/icon.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/painting/paragraph.h"
#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// A Material icon drawn from its font: a square of `size` logical pixels, the glyph centred.
class RenderIcon final : public RenderNode {
 public:
  void setIcon(text::Icon icon, double size, Color color);
  text::Icon icon() const { return icon_; }
  // The fonts changed (IconGlyphs told first): the glyph is laid out anew.
  void fontsChanged();

  void paint(PaintContext& context, Offset offset) override;
  double minIntrinsicWidth(double) override { return extent_; }
  double maxIntrinsicWidth(double) override { return extent_; }
  double minIntrinsicHeight(double) override { return extent_; }
  double maxIntrinsicHeight(double) override { return extent_; }

 protected:
  void performLayout() override;
  bool hitTestSelf(Offset) override { return true; }

 private:
  text::Icon icon_;
  double extent_ = 24;
  Color color_{0xFF000000};
  std::shared_ptr<const Paragraph> glyph_;
  bool changed_ = true;
};

}  // namespace jw::ui
