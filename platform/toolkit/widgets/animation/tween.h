#pragma once

#include <type_traits>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/painting/color.h"

namespace jw::ui {

// The values between `begin` and `end` that an animation's value (0 to 1) picks.
template <class T>
struct Tween {
  T begin{};
  T end{};

  T at(double t) const {
    if constexpr (std::is_same_v<T, Color>) {
      return Color::lerp(begin, end, t);
    } else {
      return begin + (end - begin) * t;
    }
  }
};

}  // namespace jw::ui
