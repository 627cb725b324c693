#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/toolkit/foundation/change_notifier.h"
#include "platform/toolkit/widgets/editing/editing_state.h"

namespace jw::ui {

// The text of a field and where the caret, the selection and the IME's composing range are.
// A screen's state owns it and hands it to its text field; both may change it. Listeners are
// told after every change of the text, the selection or the composing range, and only then.
// Lives on the event loop.
class TextController final : public ChangeNotifier {
 public:
  explicit TextController(std::string text = {});

  const EditingState& state() const { return state_; }
  const std::string& text() const { return state_.text; }
  const TextSelection& selection() const { return state_.selection; }
  const std::optional<TextRange>& composing() const { return state_.composing; }
  // Counts every change; an editor tells its own changes from others' by it.
  std::uint64_t version() const { return version_; }

  // Replaces everything; offsets are moved onto code-point boundaries inside the text.
  void setState(EditingState state);
  // New text with the caret at its end and nothing composing.
  void setText(std::string text);
  void setSelection(TextSelection selection);
  void clear() { setText({}); }

 private:
  EditingState state_;
  std::uint64_t version_ = 0;
};

}  // namespace jw::ui
