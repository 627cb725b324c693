#pragma once

#include <cstdint>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/toolkit/foundation/key_event.h"

namespace jw::ui {

// Logical keys as the engine names them: a printable key is the code point of its unshifted
// character (letters in lower case), the others are the engine's named keys.
namespace keys {
inline constexpr std::uint32_t enter = JW_KEY_ENTER;
inline constexpr std::uint32_t escape = JW_KEY_ESCAPE;
inline constexpr std::uint32_t tab = JW_KEY_TAB;
inline constexpr std::uint32_t backspace = JW_KEY_BACKSPACE;
inline constexpr std::uint32_t del = JW_KEY_DELETE;
inline constexpr std::uint32_t insert = JW_KEY_INSERT;
inline constexpr std::uint32_t left = JW_KEY_ARROW_LEFT;
inline constexpr std::uint32_t right = JW_KEY_ARROW_RIGHT;
inline constexpr std::uint32_t up = JW_KEY_ARROW_UP;
inline constexpr std::uint32_t down = JW_KEY_ARROW_DOWN;
inline constexpr std::uint32_t home = JW_KEY_HOME;
inline constexpr std::uint32_t end = JW_KEY_END;
inline constexpr std::uint32_t pageUp = JW_KEY_PAGE_UP;
inline constexpr std::uint32_t pageDown = JW_KEY_PAGE_DOWN;
inline constexpr std::uint32_t space = 0x20;
// A letter key, named by its letter in either case.
constexpr std::uint32_t letter(char c) {
  return static_cast<std::uint32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}
constexpr bool isPrintable(std::uint32_t key) {
  return key != 0 && key < JW_KEY_NAMED;
}
}  // namespace keys

// The modifiers that key combinations tell apart.
inline constexpr std::uint32_t kAllModifiers = kShift | kControl | kAlt | kMeta;

// A press or its repeat while held, not a release.
inline bool isPress(const KeyEvent& event) {
  return event.action != KeyAction::up;
}

// What a key handler did with a key: took it; or left it to the handlers around it; or kept it
// from them because the character it types is the handler's, still to come as text (the window
// then goes on to deliver that character, which it drops after a key that was handled).
enum class KeyResult : std::uint8_t { handled, ignored, typing };

}  // namespace jw::ui
