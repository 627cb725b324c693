#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/foundation/size.h"
#include "platform/toolkit/painting/paragraph_style.h"
#include "platform/toolkit/painting/text_span.h"

namespace jw::ui {

// One line of a laid-out paragraph. Offsets are UTF-8 byte offsets into the paragraph's text.
struct LineMetrics {
  std::size_t start = 0;
  std::size_t end = 0;
  Rect box{};
  double baseline = 0;
};

// Text laid out by the engine: spans in styles, broken into lines within a width. Owns the
// engine's paragraph handle, which display lists draw by; released with the object. Positions
// are logical pixels relative to the paragraph's top left. Event loop thread, engine linked.
class Paragraph {
 public:
  // Laid out in `maxWidth` from the start, so that it is not laid out twice. Throws
  // ControlError when the engine refuses the text or a style.
  Paragraph(const std::vector<TextSpan>& spans, const ParagraphStyle& style,
            double maxWidth = kInfinity);
  Paragraph(const Paragraph&) = delete;
  Paragraph& operator=(const Paragraph&) = delete;
  ~Paragraph();

  // New text or style for the same handle, laid out in `maxWidth`.
  void update(const std::vector<TextSpan>& spans, const ParagraphStyle& style, double maxWidth);
  // Lays the text out again when `maxWidth` differs from the width it was laid out in.
  void layout(double maxWidth);

  std::uint64_t handle() const { return handle_; }
  double maxWidth() const { return maxWidth_; }
  double height() const { return height_; }
  double longestLine() const { return longestLine_; }
  std::size_t lineCount() const { return lineCount_; }
  bool exceededMaxLines() const { return exceededMaxLines_; }
  // The width and height the text needs: the longest line by the height.
  Size size() const { return {longestLine_, height_}; }

  LineMetrics line(std::size_t index) const;
  // The caret before the character at `offset`: a zero-width rectangle.
  Rect caret(std::size_t offset) const;
  // The caret offset nearest to `point`.
  std::size_t offsetAt(Offset point) const;
  // One rectangle per line holding part of [start, end).
  std::vector<Rect> rangeRects(std::size_t start, std::size_t end) const;

 private:
  void readMetrics();

  std::uint64_t handle_ = 0;
  double maxWidth_ = kInfinity;
  double height_ = 0;
  double longestLine_ = 0;
  std::size_t lineCount_ = 0;
  bool exceededMaxLines_ = false;
};

}  // namespace jw::ui
