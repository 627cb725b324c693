#include "platform/toolkit/rendering/render_icon.h"

#include <string>

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {
namespace {

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

void RenderIcon::setIcon(text::Icon icon, double size, Color color) {
  if (icon == icon_ && size == extent_ && color == color_ && glyph_ != nullptr) {
    return;
  }
  const bool resized = size != extent_;
  icon_ = icon;
  extent_ = size;
  color_ = color;
  changed_ = true;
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
    const std::vector<TextSpan> spans = {
        {utf8(icon_.codePoint),
         TextStyle{.fontSize = extent_, .color = color_, .lineHeight = extent_},
         icon_.style == text::IconStyle::outlined ? FontFamily::iconsOutlined : FontFamily::icons}};
    if (glyph_ == nullptr) {
      glyph_ = std::make_unique<Paragraph>(spans, ParagraphStyle{});
    } else {
      glyph_->update(spans, ParagraphStyle{}, kInfinity);
    }
    changed_ = false;
  }
  const Offset centred = offset + Offset{(size().width - glyph_->longestLine()) / 2,
                                         (size().height - glyph_->height()) / 2};
  context.canvas().drawParagraph(glyph_->handle(), centred,
                                 Rect::fromSize(glyph_->size()).inflated(2));
}

}  // namespace jw::ui
