/*
 * Keeps one arena per pointer id from the first add until a decision erases it, so a missing entry
 * means decided. An accept while the arena is open only records the first claimant, who wins when
 * close runs; after close an accept decides at once. Rejects shrink the members, and once closed a
 * lone survivor wins.
 */
#include "platform/toolkit/gestures/gesture_arena.h"

#include <algorithm>

#include "platform/toolkit/gestures/gesture_recognizer.h"

namespace jw::ui {

GestureArena& GestureArena::instance() {
  static GestureArena arena;
  return arena;
}

void GestureArena::add(std::int64_t pointer, GestureRecognizer& member) {
  Arena& arena = arenas_[pointer];
  // Adding the same recognizer twice leaves one entry.
  if (std::find(arena.members.begin(), arena.members.end(), &member) == arena.members.end()) {
    arena.members.push_back(&member);
  }
}

void GestureArena::close(std::int64_t pointer) {
  const auto found = arenas_.find(pointer);
  if (found == arenas_.end()) {
    return;
  }
  found->second.open = false;
  tryToDecide(pointer);
}

void GestureArena::sweep(std::int64_t pointer) {
  const auto found = arenas_.find(pointer);
  if (found == arenas_.end()) {
    return;
  }
  Arena& arena = found->second;
  // An empty arena is decided with no winner, which only erases it.
  decide(pointer, arena.members.empty() ? nullptr : arena.members.front());
}

void GestureArena::accept(std::int64_t pointer, GestureRecognizer& member) {
  const auto found = arenas_.find(pointer);
  if (found == arenas_.end()) {
    return;
  }
  if (found->second.open) {
    // Only the first claim while open counts; close decides for it.
    if (found->second.eagerWinner == nullptr) {
      found->second.eagerWinner = &member;
    }
    return;
  }
  decide(pointer, &member);
}

void GestureArena::reject(std::int64_t pointer, GestureRecognizer& member) {
  const auto found = arenas_.find(pointer);
  if (found == arenas_.end()) {
    return;
  }
  Arena& arena = found->second;
  const auto at = std::find(arena.members.begin(), arena.members.end(), &member);
  if (at == arena.members.end()) {
    return;
  }
  arena.members.erase(at);
  if (arena.eagerWinner == &member) {
    arena.eagerWinner = nullptr;
  }
  // Told directly, since decide tells only those still listed.
  member.rejectGesture(pointer);
  if (!arena.open) {
    tryToDecide(pointer);
  }
}

void GestureArena::forget(GestureRecognizer& member) {
  for (auto it = arenas_.begin(); it != arenas_.end();) {
    Arena& arena = it->second;
    std::erase(arena.members, &member);
    if (arena.eagerWinner == &member) {
      arena.eagerWinner = nullptr;
    }
    // Open arenas stay even when empty, so close still finds and erases them.
    it = arena.members.empty() && !arena.open ? arenas_.erase(it) : std::next(it);
  }
}

bool GestureArena::isDecided(std::int64_t pointer) const {
  return !arenas_.contains(pointer);
}

void GestureArena::tryToDecide(std::int64_t pointer) {
  const auto found = arenas_.find(pointer);
  if (found == arenas_.end()) {
    return;
  }
  Arena& arena = found->second;
  if (arena.members.empty()) {
    arenas_.erase(found);
  } else if (arena.eagerWinner != nullptr) {
    decide(pointer, arena.eagerWinner);
  } else if (arena.members.size() == 1) {
    decide(pointer, arena.members.front());
  }
}

void GestureArena::decide(std::int64_t pointer, GestureRecognizer* winner) {
  const auto found = arenas_.find(pointer);
  if (found == arenas_.end()) {
    return;
  }
  // Members are moved out and the arena erased before any callback, so a recognizer calling accept
  // or reject from its callback finds the pointer decided.
  const std::vector<GestureRecognizer*> members = std::move(found->second.members);
  arenas_.erase(found);
  for (GestureRecognizer* member : members) {
    if (member != winner) {
      member->rejectGesture(pointer);
    }
  }
  if (winner != nullptr) {
    winner->acceptGesture(pointer);
  }
}

}  // namespace jw::ui
