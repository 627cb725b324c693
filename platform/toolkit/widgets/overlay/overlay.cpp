/*
 * Keeps the overlay's entries as keyed layers stacked above the pages, and hands the controller to
 * the subtree through an inherited link. OverlayState is both the state and the controller.
 * insert, refresh and remove change its entry list and ask for a rebuild. build turns that list
 * into a full-size Stack with the child first and the entries after it in insertion order, so
 * later entries paint on top. Controls below find the controller through of or maybeOf, which look
 * up that link.
 */
#include "platform/toolkit/widgets/overlay/overlay.h"

#include <algorithm>
#include <vector>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

// Equality compares only the controller pointer.
struct OverlayLink {
  OverlayController* overlay = nullptr;
  friend bool operator==(const OverlayLink&, const OverlayLink&) = default;
};

// One entry, keyed so that it keeps its place while others come and go.
struct OverlayLayer {
  Key key{};
  std::function<Control(BuildContext&)> builder{};

  Control build(BuildContext& context) const { return builder(context); }
};

class OverlayState final : public State<Overlay>, public OverlayController {
 public:
  Control build(BuildContext&) override {
    // The pages are the bottom layer, under every entry.
    std::vector<Control> layers{control().child};
    for (const Entry& entry : entries_) {
      // Each entry is keyed by its id, so removing one from the middle keeps the layers above it
      // matched to their own entries. With ids 1, 2 and 3, removing 2 leaves layers keyed 1 and 3.
      layers.push_back(
          OverlayLayer{.key = Key(static_cast<std::int64_t>(entry.id)), .builder = entry.builder});
    }
    return Inherited<OverlayLink>{.value = {this},
                                  .child = Stack{.expand = true, .children = std::move(layers)}};
  }

  EntryId insert(std::function<Control(BuildContext&)> builder) override {
    entries_.push_back({nextId_, std::move(builder)});
    rebuild();
    // Returns the id just used and then advances, so ids start at 1 and each insert gets the next
    // one.
    return nextId_++;
  }

  void refresh(EntryId id) override {
    // Rebuilds only while the id is still present, so refreshing a removed entry does nothing.
    if (std::any_of(entries_.begin(), entries_.end(),
                    [id](const Entry& e) { return e.id == id; })) {
      rebuild();
    }
  }

  DragTargetSet& dragTargets() override { return targets_; }
  DragScrollAreas& dragScrollAreas() override { return scrollAreas_; }

  void remove(EntryId id) override {
    // erase_if returns how many were erased, so a rebuild is asked for only when an entry actually
    // went.
    if (std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0) {
      rebuild();
    }
  }

 private:
  struct Entry {
    EntryId id;
    std::function<Control(BuildContext&)> builder;
  };

  std::vector<Entry> entries_;
  EntryId nextId_ = 1;
  DragTargetSet targets_;
  DragScrollAreas scrollAreas_;
};

}  // namespace

std::unique_ptr<StateBase> Overlay::createState() const {
  return std::make_unique<OverlayState>();
}

OverlayController* OverlayController::maybeOf(BuildContext& context) {
  const OverlayLink* link = context.lookUp<OverlayLink>();
  return link != nullptr ? link->overlay : nullptr;
}

OverlayController& OverlayController::of(BuildContext& context) {
  OverlayController* overlay = maybeOf(context);
  // Without an overlay above, of throws where maybeOf returns null.
  if (overlay == nullptr) {
    throw ControlError("No Overlay is above " + context.location());
  }
  return *overlay;
}

}  // namespace jw::ui
