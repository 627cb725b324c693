#pragma once

#include "platform/toolkit/widgets/editing/text_input.h"
#include "platform/toolkit/widgets/focus/focus_manager.h"

namespace jw::ui {

// A window's keyboard: its focus tree, which keys go through, and the text input that typed
// characters and the IME's composition go to. FocusRoot owns it and hands it the window's
// keyboard events; controls reach it through FocusRoot. Event loop thread.
class Keyboard {
 public:
  FocusManager& focus() { return focus_; }
  TextInput& textInput() { return textInput_; }

  // True when a control handled the key; false also for a key whose character a field waits for,
  // so that the window delivers it.
  bool handleKey(const KeyEvent& event) { return focus_.dispatchKey(event) == KeyResult::handled; }
  void characters(std::string_view text) { textInput_.characters(text); }
  void composition(std::string_view text, std::size_t cursor) {
    textInput_.composition(text, cursor);
  }

 private:
  FocusManager focus_;
  TextInput textInput_;
};

}  // namespace jw::ui
