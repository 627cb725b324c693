#pragma once

#include <cstddef>

namespace jw::ui {

class RenderNode;

// What a lazy list's render node asks of the control that owns it, during layout: the row at an
// index (built when needed), and to let go of the rows it no longer shows.
class LazyListBuilder {
 public:
  virtual ~LazyListBuilder() = default;
  virtual std::size_t rowCount() const = 0;
  virtual RenderNode& rowAt(std::size_t index) = 0;
  // Rows outside [first, end) are no longer shown.
  virtual void keepOnly(std::size_t first, std::size_t end) = 0;
};

}  // namespace jw::ui
