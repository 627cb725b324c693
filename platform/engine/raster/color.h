#pragma once

#include <cstdint>

namespace jw::raster {

// A colour as the API takes it: non-premultiplied 0xAARRGGBB.
struct Color {
  std::uint32_t argb = 0;

  static constexpr Color fromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {(std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b};
  }
  constexpr std::uint8_t alpha() const { return static_cast<std::uint8_t>(argb >> 24); }
  constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(argb >> 16); }
  constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(argb >> 8); }
  constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(argb); }
  constexpr Color withAlpha(std::uint8_t a) const {
    return {(argb & 0x00FFFFFFu) | (std::uint32_t{a} << 24)};
  }

  friend constexpr bool operator==(Color, Color) = default;
};

// x * y / 255, correctly rounded, for x, y in [0, 255].
constexpr std::uint32_t mulDiv255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// A stored pixel: premultiplied, 0xAARRGGBB in a 32-bit word, which is B, G, R, A in memory.
constexpr std::uint32_t premultiply(Color c) {
  const std::uint32_t a = c.alpha();
  return (a << 24) | (mulDiv255(c.red(), a) << 16) | (mulDiv255(c.green(), a) << 8) |
         mulDiv255(c.blue(), a);
}

constexpr Color unpremultiply(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  if (a == 0) {
    return {};
  }
  auto channel = [&](int shift) {
    const std::uint32_t v = ((pixel >> shift) & 0xFF) * 255 + a / 2;
    return static_cast<std::uint8_t>(v / a > 255 ? 255 : v / a);
  };
  return Color::fromArgb(static_cast<std::uint8_t>(a), channel(16), channel(8), channel(0));
}

}  // namespace jw::raster
