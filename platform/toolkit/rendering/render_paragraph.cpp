/*
 * Lays text out through an engine Paragraph that is built on the first layout and then reused.
 * setText and fontsChanged raise textChanged_, so the next laidOut pushes the new spans and style,
 * or rebuilds after a font change, before laying out at the width asked for. The intrinsic queries
 * lay out at a probe width and then at the previous width again, so the paragraph stays as the
 * last layout left it.
 */
#include "platform/toolkit/rendering/render_paragraph.h"

#include <cmath>

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {
namespace {

// Glyphs may reach a little past the line box (italics, accents).
constexpr double kOverhang = 3;

}  // namespace

void RenderParagraph::setText(std::vector<TextSpan> spans, const ParagraphStyle& style) {
  // Until a paragraph exists, even equal text schedules layout.
  if (spans == spans_ && style == style_ && paragraph_ != nullptr) {
    return;
  }
  spans_ = std::move(spans);
  style_ = style;
  textChanged_ = true;
  markNeedsLayout();
  markNeedsPaint();
}

void RenderParagraph::fontsChanged() {
  paragraph_.reset();
  textChanged_ = true;
  markNeedsLayout();
  markNeedsPaint();
}

Paragraph& RenderParagraph::laidOut(double width) {
  if (paragraph_ == nullptr) {
    paragraph_ = std::make_unique<Paragraph>(spans_, style_, width);
  } else if (textChanged_) {
    paragraph_->update(spans_, style_, width);
  }
  textChanged_ = false;
  paragraph_->layout(width);
  return *paragraph_;
}

void RenderParagraph::performLayout() {
  const BoxConstraints& c = constraints();
  // laidOut's result is a reference into paragraph_, and paint later uses the same object.
  Paragraph& p = laidOut(c.maxWidth);
  const Size needed{std::ceil(p.longestLine()), std::ceil(p.height())};
  Size size = c.constrain(needed);
  // Centred and right-aligned lines are placed within the width actually taken.
  if (style_.align != TextAlign::left && size.width < c.maxWidth) {
    // For example, with maxWidth 300 and a longest line of 120, the node is 120 wide and the lines
    // are laid out again within 120, so alignment works in that width; the height is checked again
    // because it may change.
    p.layout(size.width);
    size = c.constrain({size.width, std::ceil(p.height())});
  }
  setSize(size);
}

void RenderParagraph::paint(PaintContext& context, Offset offset) {
  if (paragraph_ == nullptr) {
    return;
  }
  // At a finite width, the bounds take at least the longest line, which can be wider than the
  // constrained size; every side then grows by kOverhang.
  const Rect bounds = Rect::fromSize({paragraph_->maxWidth() < kInfinity
                                          ? std::max(size().width, paragraph_->longestLine())
                                          : size().width,
                                      size().height})
                          .inflated(kOverhang);
  context.canvas().drawParagraph(paragraph_->handle(), offset, bounds);
}

double RenderParagraph::minIntrinsicWidth(double) {
  const double kept = paragraph_ ? paragraph_->maxWidth() : kInfinity;
  // Laying out at width 0 gives the longest line the text has at its narrowest.
  const double w = std::ceil(laidOut(0).longestLine());
  laidOut(kept);
  return w;
}

double RenderParagraph::maxIntrinsicWidth(double) {
  const double kept = paragraph_ ? paragraph_->maxWidth() : kInfinity;
  const double w = std::ceil(laidOut(kInfinity).longestLine());
  laidOut(kept);
  return w;
}

double RenderParagraph::minIntrinsicHeight(double width) {
  const double kept = paragraph_ ? paragraph_->maxWidth() : kInfinity;
  const double h = std::ceil(laidOut(width).height());
  laidOut(kept);
  return h;
}

double RenderParagraph::maxIntrinsicHeight(double width) {
  // The text has one height for a given width, so the minimum and maximum are the same.
  return minIntrinsicHeight(width);
}

}  // namespace jw::ui
