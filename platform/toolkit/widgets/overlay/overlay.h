#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/drag/drag_scroll_areas.h"
#include "platform/toolkit/widgets/drag/drag_target_set.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Layers above `child` (the pages) and above everything else: tooltips, drag feedback. Each
// entry fills the overlay and places what it shows itself (Positioned), the last on top.
struct Overlay {
  Key key{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

// What controls do with the overlay above them. Event loop thread.
class OverlayController {
 public:
  using EntryId = std::uint64_t;

  // The overlay above `context`; throws ControlError when there is none.
  static OverlayController& of(BuildContext& context);
  static OverlayController* maybeOf(BuildContext& context);

  // Adds an entry on top, built in the next frame and again whenever refresh() asks.
  virtual EntryId insert(std::function<Control(BuildContext&)> builder) = 0;
  virtual void refresh(EntryId entry) = 0;
  // Removing an entry that is gone does nothing.
  virtual void remove(EntryId entry) = 0;
  // The drag targets under this overlay, which drags dropping here look for.
  virtual DragTargetSet& dragTargets() = 0;
  // The scrolling views under this overlay, which drags held near their edges scroll.
  virtual DragScrollAreas& dragScrollAreas() = 0;

 protected:
  ~OverlayController() = default;
};

}  // namespace jw::ui
