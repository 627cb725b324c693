#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit/painting/text_style.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// A borderless text field on the screen's controller that shows `hint` in the theme's hint
// colour while its text is empty, in the field's own style and place. Event loop thread.
struct HintedTextField {
  jw::ui::Key key{};
  jw::ui::TextController* controller = nullptr;
  jw::ui::FocusNode* focusNode = nullptr;
  std::string hint{};
  jw::ui::TextStyle style{};
  bool multiline = false;
  int minLines = 1;
  jw::ui::TextAction action = jw::ui::TextAction::done;
  // Only the user's changes of the text.
  std::function<void(const std::string&)> onChanged{};
  std::function<void(const std::string&)> onSubmitted{};

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
