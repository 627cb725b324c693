#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/widgets/drag/drag_scroll_areas.h"

namespace jw::ui {

// Scrolls the views of a window while a drag is held near one of their edges: each frame by the
// time since the last, for as long as one of them moves. Owned by the state of what is dragged;
// event loop thread only.
class DragAutoScroll {
 public:
  // `onScrolled` hears of every frame that moved a view: what lies under the pointer changed.
  explicit DragAutoScroll(std::function<void()> onScrolled = {})
      : onScrolled_(std::move(onScrolled)) {}
  DragAutoScroll(const DragAutoScroll&) = delete;
  DragAutoScroll& operator=(const DragAutoScroll&) = delete;
  ~DragAutoScroll();

  // The drag's pointer is at `pointer` (window): a view whose edge band holds it scrolls from the
  // next frame on.
  void follow(DragScrollAreas& areas, Offset pointer);
  // The drag ended: nothing scrolls any more.
  void stop();

 private:
  void scrollNextFrame();

  std::function<void()> onScrolled_;
  DragScrollAreas* areas_ = nullptr;
  Offset pointer_;
  std::optional<std::uint64_t> frame_;
  std::optional<std::chrono::microseconds> lastFrame_;
};

}  // namespace jw::ui
