#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/toolkit/foundation/mouse_cursor.h"
#include "platform/toolkit/foundation/pointer_event.h"
#include "platform/toolkit/rendering/hit_test_result.h"

namespace jw::ui {

class RenderNode;

// Takes the window's pointer events to the render nodes they concern: a pointer that goes down
// is hit-tested once and its events until it goes up go to those nodes (topmost first), then
// its gesture arena closes; the wheel goes to the nodes under it until one takes it; mouse
// moves tell regions that track hover when the mouse enters and leaves them, and set the
// cursor of the topmost region that has one. Nodes that went away meanwhile hear nothing.
// Event loop thread only.
class PointerRouter {
 public:
  PointerRouter(std::function<HitTestResult(Offset)> hitTest,
                std::function<void(MouseCursor)> setCursor);

  // `event.position` in the window's logical pixels.
  void dispatch(PointerEvent event);
  // Hover as if the mouse moved where it is, after what is under it changed.
  void refreshHover();
  MouseCursor cursor() const { return cursor_; }

 private:
  struct Target {
    std::weak_ptr<const void> alive;
    RenderNode* node;
    Offset origin;
  };
  static std::vector<Target> targetsOf(const HitTestResult& result, Offset position);
  static bool deliver(const std::vector<Target>& targets, PointerEvent event, bool untilTaken);
  void updateHover(const PointerEvent& event, const HitTestResult* hits);

  std::function<HitTestResult(Offset)> hitTest_;
  std::function<void(MouseCursor)> setCursor_;
  std::unordered_map<std::int64_t, std::vector<Target>> paths_;
  std::vector<Target> hovered_;
  std::optional<PointerEvent> lastMouse_;
  MouseCursor cursor_ = MouseCursor::basic;
};

}  // namespace jw::ui
