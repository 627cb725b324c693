#pragma once

#include <algorithm>
#include <any>
#include <optional>
#include <vector>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/rect.h"

namespace jw::ui {

// A drag target as a drag sees it.
class DragTargetHandle {
 public:
  // Where the target is in the window; none while it is not laid out.
  virtual std::optional<Rect> area() const = 0;
  virtual bool accepts(const std::any& data) const = 0;
  // What hovers over the target now; null when the drag left it or ended.
  virtual void hover(const std::any* data) = 0;
  virtual void drop(const std::any& data) = 0;

 protected:
  ~DragTargetHandle() = default;
};

// The drag targets shown in a window, in the order they appeared (inner ones after outer ones).
class DragTargetSet {
 public:
  void add(DragTargetHandle& target) { targets_.push_back(&target); }
  void remove(DragTargetHandle& target) { std::erase(targets_, &target); }
  // The innermost target at a point of the window.
  DragTargetHandle* at(Offset point) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
      if (const std::optional<Rect> area = (*it)->area(); area && area->contains(point)) {
        return *it;
      }
    }
    return nullptr;
  }

 private:
  std::vector<DragTargetHandle*> targets_;
};

}  // namespace jw::ui
