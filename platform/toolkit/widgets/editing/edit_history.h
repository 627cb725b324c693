#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/widgets/editing/text_range.h"

namespace jw::ui {

// One change of a text: at `at`, `removed` was replaced by `inserted`.
struct TextEdit {
  std::size_t at = 0;
  std::string removed;
  std::string inserted;
  TextSelection selectionBefore;
  TextSelection selectionAfter;
};

// The undo and redo steps of one text field. Typing is grouped into runs: characters typed one
// after another, backspaces in a row, or forward deletes in a row make one step each, until the
// caret moves elsewhere, another kind of edit comes, or a line break is typed. Keeps the last
// `capacity` steps.
class EditHistory {
 public:
  enum class Kind { typing, deletingBackward, deletingForward, other };

  explicit EditHistory(std::size_t capacity = 100) : capacity_(capacity) {}

  // Records an edit that was just made; drops the steps that could have been redone.
  void record(TextEdit edit, Kind kind);
  // The next edit starts a step of its own.
  void endRun() { runOpen_ = false; }
  // The step to take back (revert `inserted` to `removed`), which moves to the redo steps.
  std::optional<TextEdit> undo();
  // The step to make again, which moves back to the undo steps.
  std::optional<TextEdit> redo();
  void clear();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

 private:
  bool continuesRun(const TextEdit& edit, Kind kind) const;

  std::size_t capacity_;
  // Vectors, not deques: a deque allocates as it is made, and most fields are never edited.
  std::vector<TextEdit> undo_;
  std::vector<TextEdit> redo_;
  Kind lastKind_ = Kind::other;
  bool runOpen_ = false;
};

}  // namespace jw::ui
