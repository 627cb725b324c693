#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/text/glyph_cache.h"
#include "platform/engine/text/icon.h"
#include "platform/engine/text/paragraph_layout.h"
#include "platform/engine/text/text_resources.h"
#include "platform/engine/text/text_style.h"

namespace jw::text {

struct LineMetrics {
  // The text the line covers, as UTF-8 byte offsets: [startOffset, endOffset), a hard break
  // that ends the line included.
  std::size_t startOffset = 0;
  std::size_t endOffset = 0;
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float ascent = 0;
  float descent = 0;
  float baseline = 0;
  bool endsWithHardBreak = false;
};

// Where a caret goes: a vertical line at `x` from `top`, `height` tall.
struct CaretPosition {
  float x = 0;
  float top = 0;
  float height = 0;

  friend bool operator==(const CaretPosition&, const CaretPosition&) = default;
};

// Styled text laid out in lines. Sizes are logical pixels; painting rasterises at the canvas's
// scale (the device-pixel ratio). Text is UTF-8, and every offset in and out is a UTF-8 byte
// offset into text(); an offset inside a code point counts as the start of that code point.
class Paragraph {
 public:
  explicit Paragraph(std::shared_ptr<const TextResources> resources, ParagraphStyle style = {});

  // Appends text; a change after layout() needs a new layout(). The first style added, even with
  // an empty text, sets the height of an empty paragraph.
  void addText(std::string_view utf8, const TextStyle& style);
  // Appends the icon's glyph in `style` with the icon's font.
  void addIcon(Icon icon, TextStyle style);

  // Breaks the text into lines no wider than `maxWidth` (infinity: only hard breaks).
  void layout(float maxWidth);

  const std::string& text() const { return text_; }
  bool isLaidOut() const { return layout_ != nullptr; }
  const ParagraphStyle& style() const { return style_; }

  // After layout(); they throw std::logic_error before it.
  float maxWidth() const;
  float height() const;
  float longestLine() const;
  bool didExceedMaxLines() const;
  std::vector<LineMetrics> lineMetrics() const;
  // The caret before the code point at `offset` (at the end of the text for text().size()).
  // An offset where a line wraps belongs to the start of the next line; one cut off by maxLines
  // goes to where the text is cut (before the ellipsis).
  CaretPosition caretAt(std::size_t offset) const;
  // The caret offset nearest to `point`: its line by y (clamped to the first and last line),
  // then the nearest code point boundary by x.
  std::size_t offsetAt(raster::Point point) const;
  // One rectangle per line that holds part of [start, end).
  std::vector<raster::Rect> rectsForRange(std::size_t start, std::size_t end) const;

  // Where painting may touch, relative to the origin: the lines with room for overhanging
  // glyphs (italics, accents) around them.
  raster::Rect paintBounds() const;

  // Draws the text with its top-left corner at `origin`; glyphs come from `cache`.
  void paint(raster::Canvas& canvas, raster::Point origin, GlyphCache& cache) const;

 private:
  const ParagraphLayout& laidOut() const;
  std::size_t lineForOffset(std::size_t offset) const;
  float xInLine(const LaidOutLine& line, std::size_t offset) const;
  void paintLineThrough(raster::Canvas& canvas, const LaidOutLine& line,
                        raster::Point origin) const;

  std::shared_ptr<const TextResources> resources_;
  ParagraphStyle style_;
  std::string text_;
  std::vector<TextStyle> styles_;
  std::vector<StyleRun> runs_;
  std::unique_ptr<ParagraphLayout> layout_;
};

}  // namespace jw::text
