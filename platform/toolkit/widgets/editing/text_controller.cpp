/*
 * Every setter builds a whole new editing state and passes it through setState, which normalizes
 * it and, only when it differs from the current state, bumps the version and notifies listeners.
 */
#include "platform/toolkit/widgets/editing/text_controller.h"

#include <utility>

namespace jw::ui {

TextController::TextController(std::string text) {
  state_ = EditingState{std::move(text), {}, {}}.normalized();
  // Set directly rather than through setState, so construction neither counts a version nor
  // notifies anyone.
  state_.selection = TextSelection::caret(state_.text.size());
}

void TextController::setState(EditingState state) {
  state = std::move(state).normalized();
  if (state == state_) {
    return;
  }
  state_ = std::move(state);
  ++version_;
  notifyListeners();
}

void TextController::setText(std::string text) {
  const std::size_t end = text.size();
  setState({std::move(text), TextSelection::caret(end), std::nullopt});
}

void TextController::setSelection(TextSelection selection) {
  setState({state_.text, selection, state_.composing});
}

}  // namespace jw::ui
