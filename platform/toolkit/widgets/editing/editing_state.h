#pragma once

#include <optional>
#include <string>

#include "platform/toolkit/widgets/editing/text_range.h"

namespace jw::ui {

// Everything a text field edits: the text, the selection (or caret) and the range the IME is
// still composing, if any. Offsets are UTF-8 byte offsets on code-point boundaries.
struct EditingState {
  std::string text;
  TextSelection selection;
  std::optional<TextRange> composing;

  // The same state with every offset moved onto a code-point boundary inside the text; a
  // composing range that ends up empty is dropped.
  EditingState normalized() &&;
  bool operator==(const EditingState&) const = default;
};

}  // namespace jw::ui
