#pragma once

#include <chrono>
#include <cstdint>

#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::ui {

enum class KeyAction { down, up, repeat };

// Modifier bits.
inline constexpr std::uint32_t kShift = JW_MODIFIER_SHIFT;
inline constexpr std::uint32_t kControl = JW_MODIFIER_CONTROL;
inline constexpr std::uint32_t kAlt = JW_MODIFIER_ALT;
inline constexpr std::uint32_t kMeta = JW_MODIFIER_META;

// A key pressed, held or released. `key` is the engine's logical key: a printable key is the
// code point of its unshifted character (letters in lower case), others the JW_KEY_* names.
struct KeyEvent {
  KeyAction action = KeyAction::down;
  std::uint32_t key = 0;
  std::uint32_t scanCode = 0;
  std::uint32_t modifiers = 0;
  std::chrono::microseconds time{};

  bool has(std::uint32_t modifier) const { return (modifiers & modifier) != 0; }
};

}  // namespace jw::ui
