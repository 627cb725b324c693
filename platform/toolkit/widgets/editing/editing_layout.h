#pragma once

#include <cstddef>

#include "platform/toolkit/widgets/editing/text_range.h"

namespace jw::ui {

// What moving the caret by lines needs to know of how a text is laid out: the lines as shown,
// after wrapping. Offsets are the text's UTF-8 offsets; x is in logical pixels.
class EditingLayout {
 public:
  virtual ~EditingLayout() = default;

  virtual std::size_t lineCount() const = 0;
  // The line showing the caret at `offset`; at a wrap, the line the wrapped text starts.
  virtual std::size_t lineOf(std::size_t offset) const = 0;
  // The caret positions of a line: from its first character to the end of its last one (a
  // line break or a blank where it wraps excluded).
  virtual TextRange caretRange(std::size_t line) const = 0;
  virtual double caretX(std::size_t offset) const = 0;
  // The caret offset on `line` nearest to x.
  virtual std::size_t offsetAt(std::size_t line, double x) const = 0;
  // How many lines Page Up and Page Down move: the lines that fit in view, at least 1.
  virtual std::size_t linesPerPage() const = 0;
};

}  // namespace jw::ui
