#pragma once

#include <chrono>
#include <cstdint>

#include "platform/toolkit/foundation/offset.h"

namespace jw::ui {

enum class PointerKind { down, move, up, cancel, leave, scroll };
enum class PointerDevice { mouse, touch, pen };

// Button bits, as held after the event.
inline constexpr std::uint32_t kPrimaryButton = 0x1;
inline constexpr std::uint32_t kSecondaryButton = 0x2;
inline constexpr std::uint32_t kMiddleButton = 0x4;

// One pointer event in logical pixels. `position` is the window's when the event arrives; the
// toolkit hands each receiver a copy with `local` set to its own space.
struct PointerEvent {
  PointerKind kind = PointerKind::move;
  PointerDevice device = PointerDevice::mouse;
  std::int64_t pointer = 0;
  Offset position{};
  Offset local{};
  std::uint32_t buttons = 0;
  std::uint32_t modifiers = 0;
  // A wheel or touchpad scroll, in logical pixels.
  Offset scrollDelta{};
  std::chrono::microseconds time{};

  bool isHover() const { return kind == PointerKind::move && buttons == 0; }
};

}  // namespace jw::ui
