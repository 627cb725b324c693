#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// A single-line text field in a rounded outline, as the app's forms show it: an optional label
// above the text, a hint while it is empty, an optional supporting line under the outline. The
// outline turns primary while the field has the focus. `dense` draws it 40 high, for input rows.
// The controller and focus node belong to the screen and must outlive the field.
struct OutlinedTextField {
  jw::ui::Key key{};
  jw::ui::TextController* controller = nullptr;
  jw::ui::FocusNode* focusNode = nullptr;
  std::string label{};
  std::string hint{};
  std::string supporting{};
  bool obscured = false;
  bool dense = false;
  bool autofocus = false;
  jw::ui::TextAction action = jw::ui::TextAction::done;
  std::function<void(const std::string&)> onSubmitted{};

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
