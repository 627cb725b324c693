#pragma once

#include <cstdint>

namespace jw::ui {

// Where a caret move goes, in reading direction (the text runs left to right).
enum class Movement : std::uint8_t {
  previousCharacter,
  nextCharacter,
  previousWord,
  nextWord,
  lineUp,
  lineDown,
  pageUp,
  pageDown,
  lineStart,
  lineEnd,
  textStart,
  textEnd,
};

// One editing step asked for by a key.
struct EditAction {
  enum class Kind : std::uint8_t {
    // Moves the caret, collapsing the selection.
    move,
    // Moves the selection's cursor end, keeping its anchor.
    extend,
    // Deletes the selection, or what lies between the caret and where `movement` would take it.
    erase,
    selectAll,
    cut,
    copy,
    paste,
    undo,
    redo,
    insertLineBreak,
    // Enter in a single-line field: the field's submit action.
    submit,
  };
  Kind kind;
  Movement movement = Movement::nextCharacter;

  bool operator==(const EditAction&) const = default;
};

}  // namespace jw::ui
