#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/editing/render_editable.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// What Enter does in a single-line field besides submitting: nothing more, or move the focus
// on to the next field first.
enum class TextAction { done, next };

// An editable text, unstyled: the text with its caret and selection, edited by keys, the mouse
// (press, drag, double press for a word), typed text and the IME. Takes the focus when pressed.
// Single-line fields submit on Enter; multi-line ones break the line and grow with their text.
struct TextField {
  Key key{};
  // The screen's controller and focus node; null: the field keeps its own.
  TextController* controller = nullptr;
  FocusNode* focusNode = nullptr;
  bool multiline = false;
  int minLines = 1;
  bool obscured = false;
  // At most this many user-perceived characters can be typed or pasted.
  std::optional<std::size_t> maxLength{};
  bool autofocus = false;
  TextAction action = TextAction::done;
  // Laid over the inherited text style.
  TextStyle style{};
  Color caretColor{0xFF000000};
  Color selectionColor{0x663390FF};
  // Every change of the text made by the user (typing, deleting, pasting, undo), with the
  // new text; changes a screen makes through the controller are not told.
  std::function<void(const std::string&)> onChanged{};
  // Enter in a single-line field, with the text.
  std::function<void(const std::string&)> onSubmitted{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
