/*
 * Snaps a state's selection and composing range down onto code-point boundaries of its text,
 * dropping a composing range that ends up empty or inverted.
 */
#include "platform/toolkit/widgets/editing/editing_state.h"

#include "platform/toolkit/widgets/editing/utf8_offsets.h"

namespace jw::ui {

EditingState EditingState::normalized() && {
  const auto fit = [this](std::size_t offset) { return utf8::floorToCodePoint(text, offset); };
  selection = {fit(selection.anchor), fit(selection.cursor)};
  if (composing) {
    composing = TextRange{fit(composing->start), fit(composing->end)};
    if (composing->start >= composing->end) {
      composing.reset();
    }
  }
  return std::move(*this);
}

}  // namespace jw::ui
