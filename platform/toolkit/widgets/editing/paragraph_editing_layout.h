#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/painting/paragraph.h"
#include "platform/toolkit/widgets/editing/editing_layout.h"

namespace jw::ui {

// The lines of a laid-out paragraph as the caret moves over them. Made after each layout of the
// field's text; it keeps the line metrics, so moves ask the engine only for carets and hits.
class ParagraphEditingLayout final : public EditingLayout {
 public:
  // `paragraph` shows `text` and outlives this object; `viewportHeight` is how much of it is in
  // view, for Page Up and Page Down.
  ParagraphEditingLayout(const Paragraph& paragraph, std::string text, double viewportHeight);

  std::size_t lineCount() const override { return lines_.size(); }
  std::size_t lineOf(std::size_t offset) const override;
  TextRange caretRange(std::size_t line) const override;
  double caretX(std::size_t offset) const override;
  std::size_t offsetAt(std::size_t line, double x) const override;
  std::size_t linesPerPage() const override;

 private:
  const Paragraph& paragraph_;
  std::string text_;
  std::vector<LineMetrics> lines_;
  double viewportHeight_;
};

}  // namespace jw::ui
