/*
 * Converts colours between packed 8-bit ARGB, linear light on a 0..100 scale, CIE XYZ and CIE L*.
 * Going forward, each channel is linearized, the triple is multiplied by the sRGB-to-XYZ matrix,
 * and the Y row becomes L*. Going back, L* gives Y and then one 8-bit grey. The XYZ-to-linear
 * matrix is the inverse of the forward one, built by the cofactor routine below.
 */
#include "platform/toolkit/material/color/color_math.h"

#include <algorithm>
#include <cmath>

namespace jw::ui::color_math {
namespace {

// sRGB (IEC 61966-2-1) primaries under D65, white at (95.047, 100, 108.883).
constexpr Matrix3 kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

// CIE L* constants: ε = (6/29)³ and κ = (29/3)³.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

}  // namespace

double linearized(int channel) {
  const double normalized = channel / 255.0;
  // The sRGB transfer curve is linear below this encoded threshold and a 2.4 power above it; both
  // branches scale to 0..100, so 255 gives 100 and 0 gives 0.
  if (normalized <= 0.040449936) {
    return normalized / 12.92 * 100.0;
  }
  return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear) {
  const double normalized = linear / 100.0;
  const double encoded = normalized <= 0.0031308 ? normalized * 12.92
                                                 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  // Adding 0.5 before the floor rounds halves up, and the clamp catches linear values outside
  // 0..100; for example, 100 encodes to 1.0, and 255.5 floors to 255.
  return std::clamp(static_cast<int>(std::floor(encoded * 255.0 + 0.5)), 0, 255);
}

LinearRgb linearRgbOf(Argb argb) {
  return {linearized(redOf(argb)), linearized(greenOf(argb)), linearized(blueOf(argb))};
}

Argb argbFromLinearRgb(const LinearRgb& linear) {
  return argbFromRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

double yFromLstar(double lstar) {
  const double fy = (lstar + 16.0) / 116.0;
  const double cube = fy * fy * fy;
  // Below ε the cube is replaced by its linear segment; for L* 50, fy is 66/116 and its cube about
  // 0.184, so Y is about 18.4.
  return (cube > kEpsilon ? cube : lstar / kKappa) * 100.0;
}

double lstarFromY(double y) {
  const double ratio = y / 100.0;
  return ratio <= kEpsilon ? ratio * kKappa : 116.0 * std::cbrt(ratio) - 16.0;
}

double lstarOf(Argb argb) {
  return lstarFromY(xyzFromLinearRgb(linearRgbOf(argb))[1]);
}

Argb argbFromLstar(double lstar) {
  const int channel = delinearized(yFromLstar(lstar));
  return argbFromRgb(channel, channel, channel);
}

Vector3 xyzFromLinearRgb(const LinearRgb& c) {
  return times(kSrgbToXyz, c);
}

LinearRgb linearRgbFromXyz(const Vector3& v) {
  // Computed on the first call and reused afterwards.
  static const Matrix3 kXyzToSrgb = inverse(kSrgbToXyz);
  return times(kXyzToSrgb, v);
}

Vector3 times(const Matrix3& m, const Vector3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix3 inverse(const Matrix3& a) {
  // Cyclic indices give each cofactor its sign; the inverse is their transpose over the
  // determinant.
  auto cofactor = [&](int row, int column) {
    const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
    return a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0];
  };
  const double det = a[0][0] * cofactor(0, 0) + a[0][1] * cofactor(0, 1) + a[0][2] * cofactor(0, 2);
  Matrix3 result{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      result[row][column] = cofactor(column, row) / det;
    }
  }
  return result;
}

double sanitizeDegrees(double degrees) {
  // fmod keeps the sign of its argument, so -30 stays -30 and is shifted to 330, while 725 folds
  // to 5.
  const double folded = std::fmod(degrees, 360.0);
  return folded < 0.0 ? folded + 360.0 : folded;
}

}  // namespace jw::ui::color_math
