#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/toolkit/widgets/basic/icon.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// How an edit field's box is drawn: a filled box over a bottom line, a rectangle outline, an
// outline with fully round ends (search and entry boxes), or nothing around the text at all.
enum class FieldLook { filled, outlined, rounded, borderless };

// A text field in Material dress: the box of its `look` (its line thickening to the primary
// colour while it holds the focus, red with an error), a `label` that sits in the box while the
// field is empty and unfocused and moves to its top edge otherwise, a `hint` shown while it is
// empty, a leading icon, a trailing control (a clear or add button), and under the box the
// `error` text in the error colour or else the `supporting` text. One line of body-large text,
// 56 high (`dense`: 40); multi-line fields grow with their text from `minLines`. Pressing
// anywhere in the box gives the field the focus. Without a controller or focus node the field
// keeps its own.
struct EditField {
  Key key{};
  TextController* controller = nullptr;
  FocusNode* focusNode = nullptr;
  FieldLook look = FieldLook::filled;
  std::string label{};
  std::string hint{};
  std::string supporting{};
  std::string error{};
  std::optional<IconGlyph> leadingIcon{};
  Control trailing{};
  bool dense = false;
  bool multiline = false;
  int minLines = 1;
  bool obscured = false;
  bool autofocus = false;
  TextAction action = TextAction::done;
  // Laid over the body-large style of the text (and of the hint).
  TextStyle style{};
  std::function<void(const std::string&)> onChanged{};
  std::function<void(const std::string&)> onSubmitted{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
