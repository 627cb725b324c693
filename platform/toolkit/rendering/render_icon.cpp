/*
 * Caches the icon's laid-out glyph and rebuilds it at paint time after setIcon or fontsChanged. It
 * centres the glyph in a square of extent_ held within the constraints.
 */
#include "platform/toolkit/rendering/render_icon.h"

#include "platform/toolkit/rendering/icon_glyphs.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {
void RenderIcon::setIcon(text::Icon icon, double size, Color color) {
  // A null glyph forces the update even for equal arguments, so an icon whose glyph was reset by
  // fontsChanged still gets changed_ set and is repainted.
  if (icon == icon_ && size == extent_ && color == color_ && glyph_ != nullptr) {
    return;
  }
  const bool resized = size != extent_;
  icon_ = icon;
  extent_ = size;
  color_ = color;
  changed_ = true;
  // Only the extent affects layout; a new icon or colour needs just a repaint.
  if (resized) {
    markNeedsLayout();
  }
  markNeedsPaint();
}

void RenderIcon::fontsChanged() {
  glyph_.reset();
  markNeedsPaint();
}

void RenderIcon::performLayout() {
  setSize(constraints().constrain(Size::square(extent_)));
}

void RenderIcon::paint(PaintContext& context, Offset offset) {
  if (icon_.codePoint == 0) {
    return;
  }
  if (changed_ || glyph_ == nullptr) {
    glyph_ = IconGlyphs::of(icon_, extent_, color_);
    changed_ = false;
  }
  const Offset centred = offset + Offset{(size().width - glyph_->longestLine()) / 2,
                                         (size().height - glyph_->height()) / 2};
  context.canvas().drawParagraph(glyph_->handle(), centred,
                                 Rect::fromSize(glyph_->size()).inflated(2));
}

}  // namespace jw::ui
