/*
 * Routes the window's pointer events by kind. A down is hit-tested once, its path is stored per
 * pointer id and delivered, and then its arena closes. Moves follow the stored path. Up and cancel
 * remove the path before delivering, and only up sweeps the arena. A scroll is hit-tested afresh
 * and stops at the first node that takes it. Every mouse event also recomputes which
 * hover-tracking regions are under the mouse and the cursor. Each Target carries a weak lifetime,
 * so nodes that have since gone are skipped.
 */
#include "platform/toolkit/gestures/pointer_router.h"

#include <algorithm>

#include "platform/toolkit/gestures/gesture_arena.h"
#include "platform/toolkit/rendering/render_pointer_region.h"

namespace jw::ui {

PointerRouter::PointerRouter(std::function<HitTestResult(Offset)> hitTest,
                             std::function<void(MouseCursor)> setCursor)
    : hitTest_(std::move(hitTest)), setCursor_(std::move(setCursor)) {}

// origin is position minus entry.local, so any later event's local is event.position minus origin:
// a down at (100,50) with local (10,5) gives origin (90,45), and a move to (110,50) then has local
// (20,5).
std::vector<PointerRouter::Target> PointerRouter::targetsOf(const HitTestResult& result,
                                                            Offset position) {
  std::vector<Target> targets;
  targets.reserve(result.entries().size());
  for (const HitTestResult::Entry& entry : result.entries()) {
    targets.push_back({entry.node->lifetime(), entry.node, position - entry.local});
  }
  return targets;
}

// With untilTaken, delivery stops at the first live node whose handlePointer returns true and
// returns true; otherwise every live node gets the event and the result is false.
bool PointerRouter::deliver(const std::vector<Target>& targets, PointerEvent event,
                            bool untilTaken) {
  for (const Target& target : targets) {
    if (target.alive.expired()) {
      continue;
    }
    event.local = event.position - target.origin;
    if (target.node->handlePointer(event) && untilTaken) {
      return true;
    }
  }
  return false;
}

void PointerRouter::dispatch(PointerEvent event) {
  switch (event.kind) {
    case PointerKind::down: {
      const HitTestResult hits = hitTest_(event.position);
      // operator[] replaces any path left over from an earlier down with the same pointer id.
      std::vector<Target>& path = paths_[event.pointer];
      path = targetsOf(hits, event.position);
      deliver(path, event, false);
      // The arena closes only after every node on the path has handled the down.
      GestureArena::instance().close(event.pointer);
      updateHover(event, &hits);
      break;
    }
    case PointerKind::move: {
      const auto found = paths_.find(event.pointer);
      if (found != paths_.end()) {
        // A copy, so a handler that changes paths_ during delivery cannot invalidate the loop.
        const std::vector<Target> path = found->second;
        deliver(path, event, false);
      }
      updateHover(event, nullptr);
      break;
    }
    case PointerKind::up:
    case PointerKind::cancel: {
      const auto found = paths_.find(event.pointer);
      if (found != paths_.end()) {
        // The path is removed before delivery, so handlers of the up or cancel already see the
        // pointer as gone.
        const std::vector<Target> path = std::move(found->second);
        paths_.erase(found);
        deliver(path, event, false);
        if (event.kind == PointerKind::up) {
          GestureArena::instance().sweep(event.pointer);
        }
      }
      // Hover is updated even for an up or cancel whose pointer had no path.
      updateHover(event, nullptr);
      break;
    }
    case PointerKind::scroll: {
      const HitTestResult hits = hitTest_(event.position);
      deliver(targetsOf(hits, event.position), event, true);
      break;
    }
    case PointerKind::leave: {
      // lastMouse_ is cleared, so refreshHover does nothing until the next mouse event.
      const std::vector<Target> left = std::move(hovered_);
      hovered_.clear();
      lastMouse_.reset();
      for (const Target& target : left) {
        if (!target.alive.expired()) {
          // hovered_ only ever holds RenderPointerRegion nodes, which updateHover admits by
          // dynamic_cast, so this cast holds.
          auto* region = static_cast<RenderPointerRegion*>(target.node);
          if (region->handlers().onExit) {
            PointerEvent exit = event;
            exit.local = event.position - target.origin;
            region->handlers().onExit(exit);
          }
        }
      }
      break;
    }
  }
}

void PointerRouter::refreshHover() {
  if (lastMouse_) {
    updateHover(*lastMouse_, nullptr);
  }
}

void PointerRouter::updateHover(const PointerEvent& event, const HitTestResult* hits) {
  // Only the mouse hovers; touch and other devices leave the hover state and cursor untouched.
  if (event.device != PointerDevice::mouse) {
    return;
  }
  lastMouse_ = event;
  // A down passes its own hits, which are reused; every other caller passes null and gets a fresh
  // hit test at the event position.
  const HitTestResult fresh = hits != nullptr ? HitTestResult{} : hitTest_(event.position);
  const HitTestResult& result = hits != nullptr ? *hits : fresh;
  std::vector<Target> now;
  for (const HitTestResult::Entry& entry : result.entries()) {
    auto* region = dynamic_cast<RenderPointerRegion*>(entry.node);
    if (region != nullptr && region->tracksHover()) {
      now.push_back({region->lifetime(), region, event.position - entry.local});
    }
  }
  // Matches on the node pointer, counting only entries whose node is still alive.
  auto contains = [](const std::vector<Target>& list, const RenderNode* node) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Target& t) { return t.node == node && !t.alive.expired(); });
  };
  // hovered_ is replaced before any callback runs, so a callback that triggers refreshHover
  // compares against the new list.
  const std::vector<Target> before = std::move(hovered_);
  hovered_ = now;
  PointerEvent e = event;
  for (const Target& target : before) {
    // Regions no longer under the mouse get onExit.
    if (!target.alive.expired() && !contains(now, target.node)) {
      auto* region = static_cast<RenderPointerRegion*>(target.node);
      if (region->handlers().onExit) {
        e.local = event.position - target.origin;
        region->handlers().onExit(e);
      }
    }
  }
  for (const Target& target : now) {
    if (target.alive.expired()) {
      continue;
    }
    auto* region = static_cast<RenderPointerRegion*>(target.node);
    e.local = event.position - target.origin;
    if (!contains(before, target.node) && region->handlers().onEnter) {
      region->handlers().onEnter(e);
    }
    // Checked again because onEnter may have destroyed the region.
    if (!target.alive.expired() && region->handlers().onHover) {
      region->handlers().onHover(e);
    }
  }
  // The cursor comes from the first live region in hit order whose cursor is not defer; with none,
  // it is basic. setCursor_ runs only when the result changes.
  MouseCursor cursor = MouseCursor::basic;
  for (const Target& target : now) {
    if (!target.alive.expired()) {
      const MouseCursor c = static_cast<RenderPointerRegion*>(target.node)->cursor();
      if (c != MouseCursor::defer) {
        cursor = c;
        break;
      }
    }
  }
  if (cursor != cursor_) {
    cursor_ = cursor;
    if (setCursor_) {
      setCursor_(cursor);
    }
  }
}

}  // namespace jw::ui
