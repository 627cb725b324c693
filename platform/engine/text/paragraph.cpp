/*
 * Keeps a paragraph's UTF-8 text with a deduplicated style table and runs of style indices, passes
 * them to layOutParagraph, and answers geometry and painting queries from the stored layout.
 * addText and addIcon append text and drop any layout, so layout() must run again before the
 * public queries, each of which goes through laidOut() and throws until then. Lines hold glyph
 * index ranges and byte offset ranges; caretAt, offsetAt and rectsForRange map between the two
 * with lineForOffset and xInLine. paint rasterises each visible line's glyphs through the cache
 * and then strikes them through.
 */
#include "platform/engine/text/paragraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/text/utf8.h"

namespace jw::text {

Paragraph::Paragraph(std::shared_ptr<const TextResources> resources, ParagraphStyle style)
    : resources_(std::move(resources)), style_(std::move(style)) {}

void Paragraph::addText(std::string_view utf8, const TextStyle& style) {
  // Any change invalidates the old glyphs and lines, so the queries throw until layout() runs
  // again.
  layout_.reset();
  // Styles are deduplicated by equality, so each run stores only a 16-bit index into styles_.
  auto found = std::find(styles_.begin(), styles_.end(), style);
  if (found == styles_.end()) {
    // With 65536 styles already held, a new one would need index 65536, which a uint16_t cannot
    // hold.
    if (styles_.size() > std::numeric_limits<std::uint16_t>::max()) {
      throw std::length_error("A paragraph holds at most 65536 styles");
    }
    styles_.push_back(style);
    found = styles_.end() - 1;
  }
  const auto index = static_cast<std::uint16_t>(found - styles_.begin());
  // The style is registered before this return, so an empty addText still counts in paintBounds
  // and, as style 0, for the height of an empty line.
  if (utf8.empty()) {
    return;
  }
  text_ += utf8;
  // Runs store exclusive end offsets; text in the last run's style just extends it, so
  // addText("ab", A) then addText("cd", A) leaves one run ending at 4.
  if (!runs_.empty() && runs_.back().style == index) {
    runs_.back().end = text_.size();
  } else {
    runs_.push_back({text_.size(), index});
  }
}

void Paragraph::addIcon(Icon icon, TextStyle style) {
  // The family is part of the style, so the icon usually gets its own entry in styles_ while
  // keeping the size, colour and other fields of `style`.
  style.family = icon.family();
  std::string glyph;
  appendUtf8(glyph, icon.codePoint);
  addText(glyph, style);
}

void Paragraph::layout(float maxWidth) {
  layout_ = std::make_unique<ParagraphLayout>(
      layOutParagraph(*resources_, text_, runs_, styles_, style_, maxWidth));
}

const ParagraphLayout& Paragraph::laidOut() const {
  if (!layout_) {
    throw std::logic_error("Paragraph used before layout()");
  }
  return *layout_;
}

float Paragraph::maxWidth() const {
  return laidOut().maxWidth;
}
float Paragraph::height() const {
  return laidOut().height;
}
float Paragraph::longestLine() const {
  return laidOut().longestLine;
}
bool Paragraph::didExceedMaxLines() const {
  return laidOut().exceededMaxLines;
}

std::vector<LineMetrics> Paragraph::lineMetrics() const {
  std::vector<LineMetrics> out;
  for (const LaidOutLine& l : laidOut().lines) {
    out.push_back({l.startOffset, l.endOffset, l.left, l.top, l.width, l.height(), l.ascent,
                   l.descent, l.baseline(), l.endsWithHardBreak});
  }
  return out;
}

std::size_t Paragraph::lineForOffset(std::size_t offset) const {
  const std::vector<LaidOutLine>& lines = laidOut().lines;
  // Returns the first line whose endOffset lies past `offset`; the last line is never tested, so
  // offsets at or beyond its end land on it. An offset equal to a wrapped line's endOffset goes to
  // the next line. A layout always has at least one line, so size() - 1 cannot wrap.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (offset < lines[i].endOffset) {
      return i;
    }
  }
  return lines.size() - 1;
}

// x from the line's left edge of the boundary before `offset`, or of the line's end when the
// offset lies beyond it.
float Paragraph::xInLine(const LaidOutLine& line, std::size_t offset) const {
  // Reads layout_ directly, so callers must already have passed through laidOut(). Ellipsis glyphs
  // carry the cut offset with length 0, so an offset at the cut finds the first of them.
  const std::vector<LaidOutGlyph>& glyphs = layout_->glyphs;
  for (std::size_t i = line.begin; i < line.end; ++i) {
    if (glyphs[i].offset >= offset) {
      return glyphs[i].x;
    }
  }
  return line.end > line.begin ? glyphs[line.end - 1].x + glyphs[line.end - 1].advance : 0;
}

CaretPosition Paragraph::caretAt(std::size_t offset) const {
  const ParagraphLayout& layout = laidOut();
  // Snapping keeps the caret off the middle of a code point; clamping sends offsets cut off by
  // maxLines to the last line's end, before the ellipsis.
  offset = std::min(codePointBoundaryAtOrBefore(text_, offset), layout.lines.back().endOffset);
  const LaidOutLine& line = layout.lines[lineForOffset(offset)];
  return {line.left + xInLine(line, offset), line.top, line.height()};
}

std::size_t Paragraph::offsetAt(raster::Point point) const {
  const ParagraphLayout& layout = laidOut();
  std::size_t index = 0;
  // Moves down while the point is at or below the current line's bottom, so a y above the first
  // line stays on it.
  while (index + 1 < layout.lines.size() &&
         point.y >= layout.lines[index].top + layout.lines[index].height()) {
    ++index;
  }
  const LaidOutLine& line = layout.lines[index];
  const LaidOutGlyph* last = nullptr;
  for (std::size_t i = line.begin; i < line.end; ++i) {
    const LaidOutGlyph& g = layout.glyphs[i];
    // A point to the right of a hard break still gives the offset before it, keeping the caret on
    // this line.
    if (g.hardBreak) {
      return g.offset;
    }
    // Left of a glyph's midpoint means the boundary before it: for a glyph at x 20 with advance
    // 10, x 24 gives its offset, and x 26 moves on.
    if (point.x < line.left + g.x + g.advance / 2) {
      return g.offset;
    }
    // Ellipsis glyphs have length 0 and are skipped, so `last` is the last glyph of real text.
    if (g.length > 0) {
      last = &g;
    }
  }
  // Past the end of a wrapped line the caret stays on it: before the space it wrapped at.
  const bool wrapped = index + 1 < layout.lines.size();
  // A wrapped line's endOffset is where caretAt starts the next line, so a trailing space gives
  // its own offset: for "ab " with the space at 2, a click past the end gives 2, not 3.
  if (wrapped && last != nullptr && last->space) {
    return last->offset;
  }
  return line.endOffset;
}

std::vector<raster::Rect> Paragraph::rectsForRange(std::size_t start, std::size_t end) const {
  const ParagraphLayout& layout = laidOut();
  // When start is at or past end, no line has from < to, so the result is empty.
  start = codePointBoundaryAtOrBefore(text_, start);
  end = codePointBoundaryAtOrBefore(text_, end);
  std::vector<raster::Rect> rects;
  for (const LaidOutLine& line : layout.lines) {
    const std::size_t from = std::max(start, line.startOffset);
    const std::size_t to = std::min(end, line.endOffset);
    if (from >= to) {
      continue;
    }
    // At a wrapped line's endOffset xInLine finds no glyph, so the rectangle runs to the end of
    // the last glyph, trailing spaces included.
    rects.push_back({line.left + xInLine(line, from), line.top, line.left + xInLine(line, to),
                     line.top + line.height()});
  }
  return rects;
}

raster::Rect Paragraph::paintBounds() const {
  const ParagraphLayout& layout = laidOut();
  // Every registered style counts, even one added only with an empty text.
  float largest = 0;
  for (const TextStyle& s : styles_) {
    largest = std::max(largest, s.fontSize);
  }
  // Starting at x 0 keeps the origin inside; lines aligned within a width narrower than themselves
  // have a negative left, which min picks up.
  raster::Rect bounds{0, 0, 0, layout.height};
  for (const LaidOutLine& line : layout.lines) {
    bounds.left = std::min(bounds.left, line.left);
    bounds.right = std::max(bounds.right, line.left + line.width);
  }
  // The margin is half the largest font size plus one: 9 for 16-pixel text.
  return bounds.inflated(largest / 2 + 1);
}

void Paragraph::paint(raster::Canvas& canvas, raster::Point origin, GlyphCache& cache) const {
  const ParagraphLayout& layout = laidOut();
  const raster::Transform& t = canvas.transform();
  // Device positions are mapped back below by dividing by the scale, so a zero or negative scale
  // paints nothing.
  if (t.scaleX <= 0 || t.scaleY <= 0) {
    return;
  }
  for (const LaidOutLine& line : layout.lines) {
    const float left = origin.x + line.left;
    const raster::Rect bounds{left, origin.y + line.top, left + std::max(line.width, 1.0f),
                              origin.y + line.top + line.height()};
    if (canvas.quickReject(bounds.inflated(line.height()))) {
      continue;
    }
    // Baselines sit on whole device pixels so every glyph of a size shares one set of masks.
    const float baseline = std::floor(t.map({0, origin.y + line.baseline()}).y + 0.5f);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const LaidOutGlyph& g = layout.glyphs[i];
      if (g.hidden || g.space) {
        continue;
      }
      const TextStyle& style = styles_[g.style];
      const float deviceX = (left + g.x) * t.scaleX + t.translateX;
      // Rounds deviceX to the nearest subpixel step and splits it into a whole pixel and a step in
      // [0, kSubpixelSteps): with four steps, 10.3 gives 41, pixel 10 and step 1, and -0.3 gives
      // -1, pixel -1 and step 3.
      const float quarters = std::floor(deviceX * GlyphCache::kSubpixelSteps + 0.5f);
      const float pixel = std::floor(quarters / GlyphCache::kSubpixelSteps);
      const int step = static_cast<int>(quarters - pixel * GlyphCache::kSubpixelSteps);
      // The mask is rendered at the device font size for that step; a zero-width mask has no ink.
      const GlyphImage& image = cache.get(*g.font, g.glyph, style.fontSize * t.scaleY, step);
      if (image.mask.width() == 0) {
        continue;
      }
      const float deviceLeft = pixel + static_cast<float>(image.left);
      const float deviceTop = baseline + static_cast<float>(image.top);
      // The position is computed in device pixels and mapped back through the scale and
      // translation, so the canvas transform lands the mask on the whole pixel.
      canvas.fillMask(
          image.mask.view(),
          {(deviceLeft - t.translateX) / t.scaleX, (deviceTop - t.translateY) / t.scaleY},
          style.color);
    }
    paintLineThrough(canvas, line, origin);
  }
}

// One stroke per stretch of struck-through glyphs in one style, through the middle of the
// lower-case letters as the font places it.
void Paragraph::paintLineThrough(raster::Canvas& canvas, const LaidOutLine& line,
                                 raster::Point origin) const {
  const std::vector<LaidOutGlyph>& glyphs = layout_->glyphs;
  // At least one device pixel thick, whatever the font gives at this size.
  const float minimumThickness = 1 / canvas.transform().scaleY;
  for (std::size_t i = line.begin; i < line.end;) {
    const TextStyle& style = styles_[glyphs[i].style];
    std::size_t j = i + 1;
    // Grouping is by style index, so neighbouring stretches in other styles get their own strokes;
    // ellipsis glyphs share the style of the glyph before them and join its stretch.
    while (j < line.end && glyphs[j].style == glyphs[i].style) {
      ++j;
    }
    // Hanging spaces and hard breaks at the end are not struck through.
    std::size_t last = j;
    while (last > i && (glyphs[last - 1].space || glyphs[last - 1].hidden)) {
      --last;
    }
    if (style.lineThrough && last > i) {
      const FontMetrics& m =
          resources_->fonts.face(style.family, style.weight, style.italic).metrics();
      const float thickness = std::max(m.strikeoutThickness * style.fontSize, minimumThickness);
      // strikeoutPosition is taken as em units upward from the baseline, hence the subtraction.
      const float top = origin.y + line.baseline() - m.strikeoutPosition * style.fontSize;
      const float x0 = origin.x + line.left + glyphs[i].x;
      // Each advance includes letterSpacing, so it is taken off the last glyph to keep the stroke
      // out of the gap after it.
      const float x1 = origin.x + line.left + glyphs[last - 1].x + glyphs[last - 1].advance -
                       style.letterSpacing;
      canvas.fillRect({x0, top, x1, top + thickness}, style.color);
    }
    i = j;
  }
}

}  // namespace jw::text
