/*
 * Wraps a paragraph held by the engine behind a handle. Text spans and a paragraph style are
 * converted into versioned C records and handed to the engine to create or replace the paragraph.
 * Its metrics are read back after each creation, update or relayout. The layout width is cached,
 * so relayout at the same width makes no engine call. Queries for lines, carets, hit tests and
 * selection rects go to the engine each time.
 */
#include "platform/toolkit/painting/paragraph.h"

#include <cmath>
#include <string>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/services/engine_link.h"

namespace jw::ui {
namespace {

constexpr char kEllipsis[] = "\xE2\x80\xA6";

// The text family is also the fallback for any value the switch does not list.
std::uint32_t familyOf(FontFamily family) {
  switch (family) {
    case FontFamily::icons:
      return JW_FONT_FAMILY_MATERIAL_ICONS;
    case FontFamily::iconsOutlined:
      return JW_FONT_FAMILY_MATERIAL_ICONS_OUTLINED;
    case FontFamily::text:
      break;
  }
  return JW_FONT_FAMILY_TEXT;
}

// Any weight the switch does not list falls back to regular.
std::uint32_t weightOf(FontWeight weight) {
  switch (weight) {
    case FontWeight::medium:
      return JW_FONT_WEIGHT_MEDIUM;
    case FontWeight::bold:
      return JW_FONT_WEIGHT_BOLD;
    case FontWeight::regular:
      break;
  }
  return JW_FONT_WEIGHT_REGULAR;
}

// The C records of a paragraph's text, alive as long as this object.
struct Records {
  std::vector<JwTextStyle> styles;
  std::vector<JwTextSpan> spans;
  JwParagraphStyle paragraph{};

  Records(const std::vector<TextSpan>& textSpans, const ParagraphStyle& style) {
    // `styles` is reserved to its final size, so the addresses the spans take below stay valid.
    styles.reserve(textSpans.size());
    for (const TextSpan& span : textSpans) {
      // Each optional of the resolved style is dereferenced below, so `resolved()` must leave none
      // of them empty.
      const TextStyle s = span.style.resolved();
      styles.push_back(JwTextStyle{JW_TEXT_STYLE_VERSION, sizeof(JwTextStyle),
                                   familyOf(span.family), weightOf(*s.weight), *s.italic ? 1u : 0u,
                                   *s.lineThrough ? 1u : 0u, s.color->argb, *s.fontSize,
                                   *s.letterSpacing, *s.lineHeight});
    }
    for (std::size_t i = 0; i < textSpans.size(); ++i) {
      spans.push_back(JwTextSpan{textSpans[i].text.data(), textSpans[i].text.size(), &styles[i]});
    }
    // A negative `maxLines` becomes 0. The ellipsis length leaves out the array's terminating
    // zero.
    paragraph = JwParagraphStyle{JW_PARAGRAPH_STYLE_VERSION,
                                 sizeof(JwParagraphStyle),
                                 style.align == TextAlign::center  ? JW_TEXT_ALIGN_CENTER
                                 : style.align == TextAlign::right ? JW_TEXT_ALIGN_RIGHT
                                                                   : JW_TEXT_ALIGN_LEFT,
                                 static_cast<std::uint32_t>(std::max(0, style.maxLines)),
                                 style.obscured ? 1u : 0u,
                                 style.ellipsis ? kEllipsis : nullptr,
                                 style.ellipsis ? sizeof(kEllipsis) - 1 : 0};
  }
};

Rect rectOf(const JwRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

Paragraph::Paragraph(const std::vector<TextSpan>& spans, const ParagraphStyle& style,
                     double maxWidth)
    : maxWidth_(maxWidth) {
  const JwEngineApi& api = EngineLink::api();
  // `records` goes out of scope when the constructor ends, so the engine must take what it needs
  // during `create_paragraph`.
  Records records(spans, style);
  handle_ = api.create_paragraph(api.engine, &records.paragraph, records.spans.data(),
                                 records.spans.size(), maxWidth_);
  // A zero handle means the engine refused. Throwing here means the destructor never runs with
  // that handle.
  if (handle_ == 0) {
    throw ControlError("the engine refused a paragraph's text or style");
  }
  readMetrics();
}

Paragraph::~Paragraph() {
  // Releasing needs a linked engine; without one, the handle is dropped without being released.
  if (EngineLink::isLinked()) {
    const JwEngineApi& api = EngineLink::api();
    api.release_paragraph(api.engine, handle_);
  }
}

void Paragraph::update(const std::vector<TextSpan>& spans, const ParagraphStyle& style,
                       double maxWidth) {
  const JwEngineApi& api = EngineLink::api();
  Records records(spans, style);
  if (api.update_paragraph(api.engine, handle_, &records.paragraph, records.spans.data(),
                           records.spans.size(), maxWidth) != JW_OK) {
    throw ControlError("the engine refused a paragraph's text or style");
  }
  // `maxWidth_` changes only after the engine accepts the update, so a failed update leaves the
  // cached width as it was.
  maxWidth_ = maxWidth;
  readMetrics();
}

void Paragraph::layout(double maxWidth) {
  // Widths are compared exactly: the same width skips the engine call and keeps the current
  // metrics.
  if (maxWidth == maxWidth_) {
    return;
  }
  const JwEngineApi& api = EngineLink::api();
  if (api.layout_paragraph(api.engine, handle_, maxWidth) != JW_OK) {
    throw ControlError("the engine could not lay out a paragraph in width " +
                       std::to_string(maxWidth));
  }
  maxWidth_ = maxWidth;
  readMetrics();
}

void Paragraph::readMetrics() {
  const JwEngineApi& api = EngineLink::api();
  // The version and size tell the engine which layout of the struct it received. The zero fields
  // stand if the call fills nothing, since its result is not checked.
  JwParagraphMetrics m{JW_PARAGRAPH_METRICS_VERSION, sizeof(JwParagraphMetrics), 0, 0, 0, 0, 0};
  api.get_paragraph_metrics(api.engine, handle_, &m);
  height_ = m.height;
  longestLine_ = m.longest_line;
  lineCount_ = m.line_count;
  exceededMaxLines_ = m.exceeded_max_lines != 0;
}

LineMetrics Paragraph::line(std::size_t index) const {
  const JwEngineApi& api = EngineLink::api();
  JwLineMetrics m{};
  m.version = JW_LINE_METRICS_VERSION;
  m.size = sizeof(JwLineMetrics);
  // Any failure returns default line metrics.
  if (api.get_line_metrics(api.engine, handle_, index, &m) != JW_OK) {
    return {};
  }
  // The line box is built from left and top plus width and height.
  return {m.start_offset, m.end_offset, Rect{m.left, m.top, m.left + m.width, m.top + m.height},
          m.baseline};
}

Rect Paragraph::caret(std::size_t offset) const {
  const JwEngineApi& api = EngineLink::api();
  JwRect r{};
  // The result is not checked; if the engine writes nothing, the zeroed rect is returned.
  api.get_caret(api.engine, handle_, offset, &r);
  return rectOf(r);
}

std::size_t Paragraph::offsetAt(Offset point) const {
  const JwEngineApi& api = EngineLink::api();
  std::size_t offset = 0;
  // `offset` starts at 0 and is returned unchanged if the engine writes nothing.
  api.hit_test(api.engine, handle_, point.x, point.y, &offset);
  return offset;
}

std::vector<Rect> Paragraph::rangeRects(std::size_t start, std::size_t end) const {
  const JwEngineApi& api = EngineLink::api();
  std::size_t count = 0;
  // The first call passes no buffer and asks only for the count. The second call fills a buffer of
  // that size.
  api.get_range_rects(api.engine, handle_, start, end, nullptr, 0, &count);
  std::vector<JwRect> rects(count);
  api.get_range_rects(api.engine, handle_, start, end, rects.data(), rects.size(), &count);
  std::vector<Rect> out;
  // `count` may change on the second call, so copying stops at whichever of `count` and the buffer
  // size is smaller.
  for (std::size_t i = 0; i < std::min(count, rects.size()); ++i) {
    out.push_back(rectOf(rects[i]));
  }
  return out;
}

}  // namespace jw::ui
