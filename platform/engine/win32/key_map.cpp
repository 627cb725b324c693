/*
 * Maps Windows virtual keys to the engine's logical key codes. Named keys go through a switch, and
 * function keys, letters, digits and numpad digits are mapped by range arithmetic. Any other key
 * falls back to the character it types without modifiers, or JW_KEY_UNKNOWN when that is not a
 * printable code point.
 */
#include "platform/engine/win32/key_map.h"

#include "platform/engine/win32/windows_api.h"

#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::engine::win32 {

std::uint32_t logicalKeyFor(unsigned virtualKey, char32_t unshifted) {
  switch (virtualKey) {
    case VK_RETURN:
      return JW_KEY_ENTER;
    case VK_ESCAPE:
      return JW_KEY_ESCAPE;
    case VK_TAB:
      return JW_KEY_TAB;
    case VK_BACK:
      return JW_KEY_BACKSPACE;
    case VK_DELETE:
      return JW_KEY_DELETE;
    case VK_INSERT:
      return JW_KEY_INSERT;
    case VK_LEFT:
      return JW_KEY_ARROW_LEFT;
    case VK_RIGHT:
      return JW_KEY_ARROW_RIGHT;
    case VK_UP:
      return JW_KEY_ARROW_UP;
    case VK_DOWN:
      return JW_KEY_ARROW_DOWN;
    case VK_HOME:
      return JW_KEY_HOME;
    case VK_END:
      return JW_KEY_END;
    case VK_PRIOR:
      return JW_KEY_PAGE_UP;
    case VK_NEXT:
      return JW_KEY_PAGE_DOWN;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return JW_KEY_SHIFT;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return JW_KEY_CONTROL;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return JW_KEY_ALT;
    case VK_LWIN:
    case VK_RWIN:
      return JW_KEY_META;
    case VK_SPACE:
      // Space is reported as its character code rather than a named key.
      return 0x20;
    default:
      break;
  }
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    // Relies on VK_F1..VK_F12 being consecutive: VK_F5 gives JW_KEY_F1 + 4.
    return JW_KEY_F1 + (virtualKey - VK_F1);
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Letter virtual keys equal upper-case ASCII codes, so 'Q' (0x51) becomes 'q' (0x71).
    return virtualKey - 'A' + 'a';
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    return virtualKey;
  }
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
    // Numpad digits give the same codes as the top-row digits: VK_NUMPAD7 becomes '7'.
    return '0' + (virtualKey - VK_NUMPAD0);
  }
  // Dead keys carry their flag in the top bit; they type nothing by themselves.
  if (unshifted >= 0x20 && unshifted < 0x110000 && unshifted != 0x7F) {
    // Upper-case letters from the layout are lowered too, matching the virtual-key letter rule.
    return unshifted >= 'A' && unshifted <= 'Z' ? unshifted - 'A' + 'a' : unshifted;
  }
  // Reached for control characters, DEL, 0 (no character) and anything at or past 0x110000.
  return JW_KEY_UNKNOWN;
}

}  // namespace jw::engine::win32
