/*
 * Packs a colour into one 32-bit word and derives channels, opacity and blends from it. `fromArgb`
 * masks each channel to 8 bits, so out-of-range input wraps instead of spilling into a
 * neighbouring channel.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace jw::ui {

// A colour, non-premultiplied 0xAARRGGBB: `Color{0xFF607D8B}`.
struct Color {
  // Alpha is in the top byte, then red, green and blue. Zero is fully transparent black.
  std::uint32_t argb = 0;

  static constexpr Color fromArgb(int a, int r, int g, int b) {
    // Only the low 8 bits of each argument are kept: 256 becomes 0, and -1 becomes 255.
    return {(static_cast<std::uint32_t>(a & 0xFF) << 24) |
            (static_cast<std::uint32_t>(r & 0xFF) << 16) |
            (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF)};
  }
  static constexpr Color transparent() { return {0}; }

  constexpr int alpha() const { return static_cast<int>(argb >> 24); }
  constexpr int red() const { return static_cast<int>((argb >> 16) & 0xFF); }
  constexpr int green() const { return static_cast<int>((argb >> 8) & 0xFF); }
  constexpr int blue() const { return static_cast<int>(argb & 0xFF); }
  constexpr double opacity() const { return alpha() / 255.0; }
  constexpr bool isTransparent() const { return alpha() == 0; }

  constexpr Color withAlpha(int a) const { return fromArgb(a, red(), green(), blue()); }
  // The same colour at `opacity` (0 to 1) of full opacity.
  Color withOpacity(double opacity) const {
    // Opacity is clamped, then rounded: 0.4 gives lround(102.0) = 102, and 0.6 gives 153.
    return withAlpha(static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)));
  }
  // The colour `t` of the way from `a` to `b`, channel by channel.
  static Color lerp(Color a, Color b, double t) {
    // `t` is not clamped, so values outside 0 to 1 extrapolate and `fromArgb` wraps each channel.
    // With t = 0.5 between channels 0 and 255, the result is lround(127.5) = 128.
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return fromArgb(mix(a.alpha(), b.alpha()), mix(a.red(), b.red()), mix(a.green(), b.green()),
                    mix(a.blue(), b.blue()));
  }

  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace jw::ui
