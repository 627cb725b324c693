/*
 * Keeps a text field's undo and redo stacks and merges edits of the same kind that follow on from
 * each other into one step. record clears the redo stack, then either folds the edit into the last
 * undo step, when continuesRun accepts it, or pushes it as a new step. undo and redo move one step
 * between the two stacks, and both close the open run, so the next record always starts a step of
 * its own.
 */
#include "platform/toolkit/widgets/editing/edit_history.h"

#include <utility>

namespace jw::ui {

bool EditHistory::continuesRun(const TextEdit& edit, Kind kind) const {
  if (!runOpen_ || undo_.empty() || kind != lastKind_) {
    return false;
  }
  const TextEdit& last = undo_.back();
  switch (kind) {
    case Kind::typing:
      // Typing continues only where the last insert ended: last at 5 with "ab" inserted accepts an
      // insert at 7.
      return edit.removed.empty() && edit.at == last.at + last.inserted.size();
    case Kind::deletingBackward:
      // A backspace run grows leftward: last at 7, removing one byte at 6 gives 6 + 1 == 7.
      return edit.inserted.empty() && edit.at + edit.removed.size() == last.at;
    case Kind::deletingForward:
      return edit.inserted.empty() && edit.at == last.at;
    case Kind::other:
      return false;
  }
  return false;
}

void EditHistory::record(TextEdit edit, Kind kind) {
  redo_.clear();
  if (continuesRun(edit, kind)) {
    TextEdit& last = undo_.back();
    switch (kind) {
      case Kind::typing:
        last.inserted += edit.inserted;
        break;
      case Kind::deletingBackward:
        // The newly erased text lies before what was already erased, so it is prepended and the
        // step's start moves back to it.
        last.removed.insert(0, edit.removed);
        last.at = edit.at;
        break;
      case Kind::deletingForward:
        last.removed += edit.removed;
        break;
      case Kind::other:
        break;
    }
    last.selectionAfter = edit.selectionAfter;
  } else {
    undo_.push_back(std::move(edit));
    if (undo_.size() > capacity_) {
      // Past capacity the oldest step is dropped; with a capacity of 0 the history keeps nothing.
      undo_.erase(undo_.begin());
    }
  }
  lastKind_ = kind;
  // An `other` edit never opens a run, so the edit after it always starts a new step.
  runOpen_ = kind != Kind::other;
}

std::optional<TextEdit> EditHistory::undo() {
  runOpen_ = false;
  if (undo_.empty()) {
    return std::nullopt;
  }
  TextEdit step = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(step);
  return step;
}

std::optional<TextEdit> EditHistory::redo() {
  runOpen_ = false;
  if (redo_.empty()) {
    return std::nullopt;
  }
  TextEdit step = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(step);
  return step;
}

void EditHistory::clear() {
  undo_.clear();
  redo_.clear();
  runOpen_ = false;
}

}  // namespace jw::ui
