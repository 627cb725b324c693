#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/widgets/focus/keys.h"
#include "tests/support/screen_tester.h"

namespace jw::ui::testing {

// A key pressed and released, as the window delivers it, and the frames it causes.
inline void press(ScreenTester& screen, std::uint32_t key, std::uint32_t modifiers = 0) {
  screen.engine().sendKey(JW_KEY_EVENT_DOWN, key, modifiers);
  screen.engine().sendKey(JW_KEY_EVENT_UP, key, modifiers);
  screen.pump();
}

// Text typed (the window's characters after the keys).
inline void type(ScreenTester& screen, const std::string& text) {
  screen.engine().sendCharacters(text);
  screen.pump();
}

}  // namespace jw::ui::testing
