#pragma once

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/painting/color.h"

namespace jw::ui {

// A soft shadow under a box, shaped like the box, moved by `offset` and blurred over
// `blurRadius` logical pixels (the blur's spread is about twice its Gaussian sigma).
struct BoxShadow {
  Color color{0x33000000};
  Offset offset{};
  double blurRadius = 0;
  double spreadRadius = 0;

  // How far past the box the shadow may paint.
  double extent() const;

  friend constexpr bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

}  // namespace jw::ui
