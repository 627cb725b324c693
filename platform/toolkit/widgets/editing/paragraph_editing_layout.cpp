/*
 * Answers line questions for caret movement from line metrics copied from the paragraph at
 * construction and from the text, which is used to look at line ends. Caret positions and hits
 * still go to the paragraph on each call, so it must stay laid out as it was when this object was
 * made.
 */
#include "platform/toolkit/widgets/editing/paragraph_editing_layout.h"

#include <algorithm>
#include <cmath>

namespace jw::ui {

ParagraphEditingLayout::ParagraphEditingLayout(const Paragraph& paragraph, std::string text,
                                               double viewportHeight)
    : paragraph_(paragraph), text_(std::move(text)), viewportHeight_(viewportHeight) {
  lines_.reserve(paragraph.lineCount());
  for (std::size_t i = 0; i < paragraph.lineCount(); ++i) {
    lines_.push_back(paragraph.line(i));
  }
  // A paragraph with no lines gets one line over the whole text, so lines_ is never empty;
  // caretRange, offsetAt and linesPerPage rely on that.
  if (lines_.empty()) {
    lines_.push_back({0, text_.size(), {}, 0});
  }
}

std::size_t ParagraphEditingLayout::lineOf(std::size_t offset) const {
  // The last line starting at or before the offset: at a wrap, the line the text goes on in.
  const auto after =
      std::upper_bound(lines_.begin(), lines_.end(), offset,
                       [](std::size_t o, const LineMetrics& line) { return o < line.start; });
  // With lines starting at 0, 10 and 20 and offset 10, upper_bound finds the line at 20 (index 2),
  // so the result is 1.
  return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
}

TextRange ParagraphEditingLayout::caretRange(std::size_t line) const {
  const LineMetrics& metrics = lines_[std::min(line, lines_.size() - 1)];
  std::size_t end = std::min(metrics.end, text_.size());
  // Uses the requested index, not the clamped one, so an index past the end counts as the last
  // line.
  const bool last = line + 1 >= lines_.size();
  // A "\r\n" ending drops both bytes, so the caret cannot stop between them.
  if (end > metrics.start && text_[end - 1] == '\n') {
    --end;
    if (end > metrics.start && text_[end - 1] == '\r') {
      --end;
    }
  } else if (!last && end > metrics.start && text_[end - 1] == ' ') {
    --end;  // the blank a wrapped line ends in: a caret after it would show on the next line
  }
  return {metrics.start, end};
}

double ParagraphEditingLayout::caretX(std::size_t offset) const {
  return paragraph_.caret(offset).left;
}

std::size_t ParagraphEditingLayout::offsetAt(std::size_t line, double x) const {
  const LineMetrics& metrics = lines_[std::min(line, lines_.size() - 1)];
  const TextRange range = caretRange(line);
  const std::size_t hit = paragraph_.offsetAt({x, (metrics.box.top + metrics.box.bottom) / 2});
  // Clamping keeps a hit past the line's end before its break or trailing blank instead of on the
  // next line.
  return std::clamp(hit, range.start, range.end);
}

std::size_t ParagraphEditingLayout::linesPerPage() const {
  const double lineHeight = lines_.front().box.height();
  if (!(lineHeight > 0) || !std::isfinite(viewportHeight_)) {
    return 1;
  }
  return std::max<std::size_t>(1, static_cast<std::size_t>(viewportHeight_ / lineHeight));
}

}  // namespace jw::ui
