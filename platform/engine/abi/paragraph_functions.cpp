/*
 * Implements the paragraph entries of the engine's C function table. Each entry checks and
 * converts the application's records into text styles, then builds or finds a text::Paragraph kept
 * in the engine's paragraph store under a 64-bit handle. Failed checks throw
 * std::invalid_argument, which guarded() turns into JW_ERROR_INVALID_ARGUMENT; other exceptions
 * become JW_ERROR_FAILED. Creating or updating a paragraph also lays it out, so the metric, caret,
 * hit-test and range queries read its latest layout. layoutParagraph reflows it at a new width
 * without rebuilding the text.
 */
#include "platform/engine/abi/paragraph_functions.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/engine/abi/table_support.h"
#include "platform/engine/text/paragraph.h"

namespace jw::engine {
namespace {

using table::guarded;
using table::of;

// Throwing std::invalid_argument is what makes a guarded entry answer JW_ERROR_INVALID_ARGUMENT.
void require(bool condition, const char* what) {
  if (!condition) {
    throw std::invalid_argument(what);
  }
}

// A null pointer is accepted only with size 0, and size 0 yields an empty view without reading the
// pointer.
std::string_view textOf(const char* text, std::size_t size) {
  require(text != nullptr || size == 0, "text without characters");
  return size == 0 ? std::string_view() : std::string_view(text, size);
}

// A null style throws, so every span must carry one. The enum bounds are the last values the C
// header declares. Letter spacing may be negative, but line height may not.
text::TextStyle textStyle(const JwTextStyle* style) {
  require(style != nullptr && table::isKnownRecord(*style, JW_TEXT_STYLE_VERSION),
          "unknown text style");
  require(style->family <= JW_FONT_FAMILY_MATERIAL_ICONS_OUTLINED, "unknown font family");
  require(style->weight <= JW_FONT_WEIGHT_BOLD, "unknown font weight");
  require(std::isfinite(style->font_size) && style->font_size > 0, "bad font size");
  require(std::isfinite(style->letter_spacing), "bad letter spacing");
  require(std::isfinite(style->line_height) && style->line_height >= 0, "bad line height");
  text::TextStyle converted;
  converted.fontSize = static_cast<float>(style->font_size);
  converted.weight = static_cast<text::FontWeight>(style->weight);
  converted.italic = style->italic != 0;
  converted.family = static_cast<text::FontFamily>(style->family);
  converted.color = raster::Color{style->color};
  converted.lineThrough = style->line_through != 0;
  converted.letterSpacing = static_cast<float>(style->letter_spacing);
  converted.lineHeight = static_cast<float>(style->line_height);
  return converted;
}

// No style: the defaults (left, unlimited lines, no ellipsis, shown).
text::ParagraphStyle paragraphStyle(const JwParagraphStyle* style) {
  text::ParagraphStyle converted;
  if (style == nullptr) {
    return converted;
  }
  require(table::isKnownRecord(*style, JW_PARAGRAPH_STYLE_VERSION), "unknown paragraph style");
  require(style->align <= JW_TEXT_ALIGN_RIGHT, "unknown alignment");
  // max_lines is unsigned in the record but int in text::ParagraphStyle, so values above INT_MAX
  // are refused rather than turning negative.
  require(style->max_lines <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()),
          "too many lines");
  converted.align = static_cast<text::TextAlign>(style->align);
  converted.maxLines = static_cast<int>(style->max_lines);
  // The ellipsis is copied into the style, so the paragraph keeps no pointer into the
  // application's buffer.
  converted.ellipsis = std::string(textOf(style->ellipsis, style->ellipsis_size));
  converted.obscured = style->obscured != 0;
  return converted;
}

// Only NaN is refused. Negative widths clamp to 0, so -5.0 gives 0.0f.
float layoutWidth(double maxWidth) {
  require(!std::isnan(maxWidth), "bad width");
  return static_cast<float>(std::max(0.0, maxWidth));
}

// Every span is checked and converted before anything is stored. A failed create therefore stores
// nothing, and a failed update leaves the old paragraph in place.
text::Paragraph buildParagraph(Engine& engine, const JwParagraphStyle* style,
                               const JwTextSpan* spans, std::size_t spanCount, double maxWidth) {
  require(spans != nullptr || spanCount == 0, "spans missing");
  std::shared_ptr<const text::TextResources> resources = engine.textResources();
  if (resources == nullptr) {
    throw std::runtime_error("the engine has no fonts");
  }
  text::Paragraph paragraph(std::move(resources), paragraphStyle(style));
  for (std::size_t i = 0; i < spanCount; ++i) {
    paragraph.addText(textOf(spans[i].text, spans[i].text_size), textStyle(spans[i].style));
  }
  paragraph.layout(layoutWidth(maxWidth));
  return paragraph;
}

// The handle stays 0 when building or storing throws, because guarded()'s result is discarded
// here; the caller sees only the 0.
std::uint64_t createParagraph(JwEngine* engine, const JwParagraphStyle* style,
                              const JwTextSpan* spans, std::size_t spanCount, double maxWidth) {
  std::uint64_t handle = 0;
  guarded([&] {
    Engine& self = of(engine);
    handle = self.paragraphs().add(buildParagraph(self, style, spans, spanCount, maxWidth));
    return JW_OK;
  });
  return handle;
}

// An unknown handle answers JW_ERROR_NOT_FOUND before any of the new input is checked.
JwResult updateParagraph(JwEngine* engine, std::uint64_t handle, const JwParagraphStyle* style,
                         const JwTextSpan* spans, std::size_t spanCount, double maxWidth) {
  return guarded([&] {
    Engine& self = of(engine);
    text::Paragraph* paragraph = self.paragraphs().find(handle);
    if (paragraph == nullptr) {
      return JW_ERROR_NOT_FOUND;
    }
    *paragraph = buildParagraph(self, style, spans, spanCount, maxWidth);
    return JW_OK;
  });
}

// Runs `body` on the paragraph behind `handle`, or answers JW_ERROR_NOT_FOUND.
template <class Body>
JwResult withParagraph(JwEngine* engine, std::uint64_t handle, Body&& body) {
  return guarded([&] {
    text::Paragraph* paragraph = of(engine).paragraphs().find(handle);
    if (paragraph == nullptr) {
      return JW_ERROR_NOT_FOUND;
    }
    return body(*paragraph);
  });
}

JwResult layoutParagraph(JwEngine* engine, std::uint64_t handle, double maxWidth) {
  return withParagraph(engine, handle, [&](text::Paragraph& paragraph) {
    paragraph.layout(layoutWidth(maxWidth));
    return JW_OK;
  });
}

void releaseParagraph(JwEngine* engine, std::uint64_t handle) {
  of(engine).paragraphs().release(handle);
}

// The caller must set metrics->size. writeRecord copies no more than that many bytes, so an older,
// smaller record gets only the fields it has.
JwResult paragraphMetrics(JwEngine* engine, std::uint64_t handle, JwParagraphMetrics* metrics) {
  if (metrics == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return withParagraph(engine, handle, [&](text::Paragraph& paragraph) {
    table::writeRecord(metrics,
                       JwParagraphMetrics{JW_PARAGRAPH_METRICS_VERSION, sizeof(JwParagraphMetrics),
                                          paragraph.maxWidth(), paragraph.height(),
                                          paragraph.longestLine(), paragraph.lineMetrics().size(),
                                          paragraph.didExceedMaxLines() ? 1u : 0u});
    return JW_OK;
  });
}

JwResult lineMetrics(JwEngine* engine, std::uint64_t handle, std::size_t index,
                     JwLineMetrics* metrics) {
  if (metrics == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return withParagraph(engine, handle, [&](text::Paragraph& paragraph) {
    const std::vector<text::LineMetrics> lines = paragraph.lineMetrics();
    // With 3 lines, indexes 0 to 2 succeed and 3 answers JW_ERROR_NOT_FOUND, the same code as an
    // unknown handle.
    if (index >= lines.size()) {
      return JW_ERROR_NOT_FOUND;
    }
    const text::LineMetrics& line = lines[index];
    table::writeRecord(metrics, JwLineMetrics{JW_LINE_METRICS_VERSION, sizeof(JwLineMetrics),
                                              line.startOffset, line.endOffset, line.left, line.top,
                                              line.width, line.height, line.ascent, line.descent,
                                              line.baseline, line.endsWithHardBreak ? 1u : 0u});
    return JW_OK;
  });
}

// The caret is a zero-width rectangle: x 12, top 0 and height 18 give {12, 0, 12, 18}.
JwResult caret(JwEngine* engine, std::uint64_t handle, std::size_t offset, JwRect* out) {
  if (out == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return withParagraph(engine, handle, [&](text::Paragraph& paragraph) {
    const text::CaretPosition position = paragraph.caretAt(offset);
    *out = JwRect{position.x, position.top, position.x, position.top + position.height};
    return JW_OK;
  });
}

JwResult hitTest(JwEngine* engine, std::uint64_t handle, double x, double y, std::size_t* offset) {
  if (offset == nullptr || std::isnan(x) || std::isnan(y)) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return withParagraph(engine, handle, [&](text::Paragraph& paragraph) {
    *offset = paragraph.offsetAt({static_cast<float>(x), static_cast<float>(y)});
    return JW_OK;
  });
}

// At most capacity rectangles are copied, but *count always receives the total found. A caller can
// pass a null array and capacity 0 to learn the count. With 5 rectangles and capacity 2, two are
// copied and *count is 5.
JwResult rangeRects(JwEngine* engine, std::uint64_t handle, std::size_t start, std::size_t end,
                    JwRect* rects, std::size_t capacity, std::size_t* count) {
  if (count == nullptr || (rects == nullptr && capacity != 0)) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return withParagraph(engine, handle, [&](text::Paragraph& paragraph) {
    const std::vector<raster::Rect> found = paragraph.rectsForRange(start, end);
    for (std::size_t i = 0; i < found.size() && i < capacity; ++i) {
      rects[i] = JwRect{found[i].left, found[i].top, found[i].right, found[i].bottom};
    }
    *count = found.size();
    return JW_OK;
  });
}

}  // namespace

// Sets only the nine paragraph entries and leaves the rest of api as it is.
void setParagraphFunctions(JwEngineApi& api) {
  api.create_paragraph = createParagraph;
  api.update_paragraph = updateParagraph;
  api.layout_paragraph = layoutParagraph;
  api.release_paragraph = releaseParagraph;
  api.get_paragraph_metrics = paragraphMetrics;
  api.get_line_metrics = lineMetrics;
  api.get_caret = caret;
  api.hit_test = hitTest;
  api.get_range_rects = rangeRects;
}

}  // namespace jw::engine
