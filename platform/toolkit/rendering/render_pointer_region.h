#pragma once

#include <functional>

#include "platform/toolkit/foundation/mouse_cursor.h"
#include "platform/toolkit/foundation/pointer_event.h"
#include "platform/toolkit/rendering/hit_behavior.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// A region that hears pointer events: every event of a pointer that went down in it, the wheel
// over it, and the mouse entering, moving over and leaving it; it shows `cursor` while the
// mouse is over it.
class RenderPointerRegion final : public RenderProxy {
 public:
  struct Handlers {
    // For a wheel event, true takes it from the regions beneath.
    std::function<bool(const PointerEvent&)> onPointer{};
    std::function<void(const PointerEvent&)> onEnter{};
    std::function<void(const PointerEvent&)> onHover{};
    std::function<void(const PointerEvent&)> onExit{};
  };

  void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  void setCursor(MouseCursor cursor) { cursor_ = cursor; }
  void setBehavior(HitBehavior behavior) { behavior_ = behavior; }
  MouseCursor cursor() const { return cursor_; }
  const Handlers& handlers() const { return handlers_; }
  // Whether hover enter and exit matter here.
  bool tracksHover() const {
    return handlers_.onEnter || handlers_.onExit || handlers_.onHover ||
           cursor_ != MouseCursor::defer;
  }

  bool handlePointer(const PointerEvent& event) override;

 protected:
  bool hitTestSelf(Offset) override { return behavior_ == HitBehavior::opaque; }

 private:
  Handlers handlers_;
  MouseCursor cursor_ = MouseCursor::defer;
  HitBehavior behavior_ = HitBehavior::opaque;
};

}  // namespace jw::ui
