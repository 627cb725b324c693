#pragma once

#include <array>
#include <cstdint>

namespace jw::ui {

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

// Linear sRGB, each channel on the 0..100 scale of relative luminance.
using LinearRgb = Vector3;

// The conversions between sRGB, linear light and CIE L* that the colour system is built on.
// Pure functions of their arguments; safe on any thread.
namespace color_math {

constexpr Argb argbFromRgb(int red, int green, int blue) {
  return 0xFF000000u | (static_cast<Argb>(red & 0xFF) << 16) |
         (static_cast<Argb>(green & 0xFF) << 8) | static_cast<Argb>(blue & 0xFF);
}
constexpr int redOf(Argb argb) {
  return static_cast<int>((argb >> 16) & 0xFF);
}
constexpr int greenOf(Argb argb) {
  return static_cast<int>((argb >> 8) & 0xFF);
}
constexpr int blueOf(Argb argb) {
  return static_cast<int>(argb & 0xFF);
}

// An 8-bit sRGB channel in linear light, 0..100.
double linearized(int channel);
// A linear channel (0..100) as the nearest 8-bit sRGB value, clamped to 0..255.
int delinearized(double linear);
LinearRgb linearRgbOf(Argb argb);
Argb argbFromLinearRgb(const LinearRgb& linear);

// CIE relative luminance Y (0..100) and lightness L* (0..100).
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarOf(Argb argb);
// The grey whose L* is `lstar`.
Argb argbFromLstar(double lstar);

// sRGB linear light to CIE XYZ under D65, and back (both on the 0..100 scale).
Vector3 xyzFromLinearRgb(const LinearRgb& linear);
LinearRgb linearRgbFromXyz(const Vector3& xyz);

Vector3 times(const Matrix3& m, const Vector3& v);
Matrix3 inverse(const Matrix3& m);

// Degrees folded into [0, 360).
double sanitizeDegrees(double degrees);

}  // namespace color_math
}  // namespace jw::ui
