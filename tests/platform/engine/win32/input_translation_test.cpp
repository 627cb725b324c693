/*
 * Tests two pieces of Win32 keyboard input. logicalKeyFor maps a virtual key, with the character
 * it types unshifted, to an engine key code. Utf16Assembler and toUtf8 turn UTF-16 units into
 * UTF-8 text and move an IME composition cursor from UTF-16 units to bytes.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/win32/key_map.h"
#include "platform/engine/win32/utf16_assembler.h"

namespace jw::engine::win32 {
namespace {

TEST(KeyMapTest, VirtualKeysBecomeLogicalKeys) {
  struct Case {
    unsigned virtualKey;
    char32_t unshifted;
    std::uint32_t key;
  };
  // Printable characters, the blank included, map to their own code point, letters in lower case.
  // Enter, Backspace, Tab, Escape and keys without a character map to named codes, and a key not
  // covered maps to JW_KEY_UNKNOWN.
  const Case cases[] = {
      {'A', U'a', 'a'},
      {'Z', U'z', 'z'},
      {'7', U'7', '7'},
      {VK_NUMPAD3, U'3', '3'},
      {VK_SPACE, U' ', 0x20},
      {VK_RETURN, U'\r', JW_KEY_ENTER},
      {VK_BACK, U'\b', JW_KEY_BACKSPACE},
      {VK_TAB, U'\t', JW_KEY_TAB},
      {VK_ESCAPE, 0x1B, JW_KEY_ESCAPE},
      {VK_DELETE, 0, JW_KEY_DELETE},
      {VK_LEFT, 0, JW_KEY_ARROW_LEFT},
      {VK_NEXT, 0, JW_KEY_PAGE_DOWN},
      {VK_LSHIFT, 0, JW_KEY_SHIFT},
      {VK_CONTROL, 0, JW_KEY_CONTROL},
      {VK_MENU, 0, JW_KEY_ALT},
      {VK_RWIN, 0, JW_KEY_META},
      {VK_F1, 0, JW_KEY_F1},
      {VK_F12, 0, JW_KEY_F1 + 11},
      {VK_OEM_1, U';', ';'},        // the layout's own character
      {VK_OEM_3, U'\u00F6', 0xF6},  // beyond ASCII on a German layout
      {VK_OEM_PLUS, U'=', '='},
      {VK_LAUNCH_MAIL, 0, JW_KEY_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.virtualKey);
    EXPECT_EQ(logicalKeyFor(c.virtualKey, c.unshifted), c.key);
  }
}

TEST(Utf16AssemblerTest, PairsBecomeOneCharacterAndStrayHalvesAreDropped) {
  struct Case {
    std::u16string units;
    std::vector<std::string> typed;
  };
  // A high half waits for the next unit; if that is no low half, the high half is dropped and the
  // unit taken alone. A second high half replaces the first.
  const std::vector<Case> cases = {
      {u"a\u00E9", {"a", "\xC3\xA9"}},
      {u"\U0001F600", {"\xF0\x9F\x98\x80"}},
      {{char16_t(0xDE00), u'x'}, {"x"}},  // a lone low half
      {{char16_t(0xD83D), u'x'}, {"x"}},  // a high half, then none
      {{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, {"\xF0\x9F\x98\x80"}},
  };
  for (const Case& c : cases) {
    Utf16Assembler assembler;
    std::vector<std::string> typed;
    for (char16_t unit : c.units) {
      if (std::optional<std::string> text = assembler.push(unit)) {
        typed.push_back(*text);
      }
    }
    EXPECT_EQ(typed, c.typed);
  }
}

TEST(Utf16AssemblerTest, CompositionCursorMovesToBytes) {
  struct Case {
    std::u16string text;
    std::size_t unitOffset;
    std::string utf8;
    std::size_t byteOffset;
  };
  // The cursor counts UTF-16 units: a kana is one unit and three bytes, an emoji two units and
  // four bytes.
  const std::vector<Case> cases = {
      {u"abc", 2, "abc", 2},
      {u"\u304B\u306A", 1, "\xE3\x81\x8B\xE3\x81\xAA", 3},
      {u"\U0001F600x", 2, "\xF0\x9F\x98\x80x", 4},
      {u"ab", 2, "ab", 2},
      {u"ab", 9, "ab", 2},  // past the end: the end
  };
  for (const Case& c : cases) {
    std::size_t offset = c.unitOffset;
    EXPECT_EQ(toUtf8(c.text, &offset), c.utf8);
    EXPECT_EQ(offset, c.byteOffset);
  }
}

}  // namespace
}  // namespace jw::engine::win32
