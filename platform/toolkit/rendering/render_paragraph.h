#pragma once

#include <memory>
#include <vector>

#include "platform/toolkit/painting/paragraph.h"
#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// Text: spans laid out by the engine within the width given, as wide as its longest line and
// as high as its lines.
class RenderParagraph final : public RenderNode {
 public:
  void setText(std::vector<TextSpan> spans, const ParagraphStyle& style);
  const std::vector<TextSpan>& spans() const { return spans_; }
  // The laid-out paragraph; null before the first layout.
  const Paragraph* paragraph() const { return paragraph_.get(); }
  // The fonts changed: the text is laid out anew.
  void fontsChanged();

  void paint(PaintContext& context, Offset offset) override;
  double minIntrinsicWidth(double height) override;
  double maxIntrinsicWidth(double height) override;
  double minIntrinsicHeight(double width) override;
  double maxIntrinsicHeight(double width) override;

 protected:
  void performLayout() override;
  bool hitTestSelf(Offset) override { return true; }

 private:
  Paragraph& laidOut(double width);

  std::vector<TextSpan> spans_;
  ParagraphStyle style_;
  std::unique_ptr<Paragraph> paragraph_;
  bool textChanged_ = true;
};

}  // namespace jw::ui
