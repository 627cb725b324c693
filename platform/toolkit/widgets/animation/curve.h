#pragma once

namespace jw::ui {

// How an animation's progress (0 to 1 in time) maps to its value (0 to 1).
enum class Curve { linear, easeIn, easeOut, easeInOut, fastOutSlowIn };

// The curve's value at `t` in [0, 1]; 0 at 0 and 1 at 1.
double transform(Curve curve, double t);

}  // namespace jw::ui
