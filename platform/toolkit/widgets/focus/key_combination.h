#pragma once

#include <cstdint>

#include "platform/toolkit/widgets/focus/keys.h"

namespace jw::ui {

// One key with exactly a set of modifiers held: Control+N matches only while Control is held
// and Shift, Alt and the Windows key are not. Matches the press only: holding the keys down
// does not ask again.
struct KeyCombination {
  std::uint32_t key = 0;
  std::uint32_t modifiers = 0;

  static constexpr KeyCombination control(std::uint32_t key) { return {key, kControl}; }
  bool matches(const KeyEvent& event) const {
    return event.action == KeyAction::down && event.key == key &&
           (event.modifiers & kAllModifiers) == modifiers;
  }
  bool operator==(const KeyCombination&) const = default;
};

}  // namespace jw::ui
