/*
 * Converts colours to and from CAM16 hue, chroma and lightness J under one fixed viewing
 * environment. The environment is computed once, on first use. fromLinearRgb goes from linear sRGB
 * to XYZ, then cone space, then adapted and compressed responses, and finally opponent signals
 * that give hue, J and chroma. linearRgbOf runs those steps backwards and fails when the
 * appearance needs a compressed response out of range.
 */
#include "platform/toolkit/material/color/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jw::ui {
namespace {

// XYZ to the CAM16 cone space.
constexpr Matrix3 kM16{{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};

using color_math::times;

// Viewing-condition constants derived from the white point, the adapting luminance, the background
// and the surround, plus the inverse cone matrix for the way back.
struct Environment {
  double n, aw, nbb, ncb, c, nc, fl, z, flRoot;
  Vector3 rgbD;
  Matrix3 inverseM16;

  Environment() {
    const Vector3 white{95.047, 100.0, 108.883};
    const double adaptingLuminance =
        200.0 / std::numbers::pi * color_math::yFromLstar(50.0) / 100.0;
    const double backgroundY = color_math::yFromLstar(50.0);
    constexpr double surround = 2.0;
    // With surround 2.0, f = 0.8 + 0.2 = 1.0, c = 0.59 + 0.10 × 1 = 0.69 and nc = 1.0.
    const double f = 0.8 + surround / 10.0;
    c = 0.59 + (0.69 - 0.59) * (surround - 1.0);  // 0.69 for an average surround
    nc = f;
    // The degree of adaptation D is clamped to [0, 1].
    const double degree = std::clamp(
        f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    const Vector3 rgbW = times(kM16, white);
    for (int i = 0; i < 3; ++i) {
      // Per-channel adaptation gain: D × 100 / the white's cone response, plus the unadapted share
      // 1 − D.
      rgbD[i] = degree * (100.0 / rgbW[i]) + 1.0 - degree;
    }
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4f = 1.0 - k4;
    fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
    flRoot = std::pow(fl, 0.25);
    // n is the background's luminance relative to white; z, nbb and ncb follow from it.
    n = backgroundY / white[1];
    z = 1.48 + std::sqrt(n);
    nbb = 0.725 / std::pow(n, 0.2);
    ncb = nbb;
    Vector3 compressed{};
    for (int i = 0; i < 3; ++i) {
      const double adapted = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
      compressed[i] = 400.0 * adapted / (adapted + 27.13);
    }
    // aw is the achromatic response of the white itself, so that J = 100 for white in
    // fromLinearRgb.
    aw = (2.0 * compressed[0] + compressed[1] + 0.05 * compressed[2]) * nbb;
    inverseM16 = color_math::inverse(kM16);
  }
};

// A function-local static, built once on first call; C++ makes that initialization safe when
// threads race.
const Environment& environment() {
  static const Environment env;
  return env;
}

double eccentricity(double hueRadians) {
  return 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
}

}  // namespace

Cam16 Cam16::fromArgb(Argb argb) {
  return fromLinearRgb(color_math::linearRgbOf(argb));
}

Cam16 Cam16::fromLinearRgb(const LinearRgb& linear) {
  const Environment& env = environment();
  const Vector3 cone = times(kM16, color_math::xyzFromLinearRgb(linear));
  Vector3 a{};
  for (int i = 0; i < 3; ++i) {
    // The absolute value keeps pow defined for negative cone responses, and copysign restores the
    // sign afterwards.
    const double adapted = std::pow(env.fl * std::abs(env.rgbD[i] * cone[i]) / 100.0, 0.42);
    a[i] = std::copysign(400.0 * adapted / (adapted + 27.13), cone[i]);
  }
  const double redGreen = (11.0 * a[0] - 12.0 * a[1] + a[2]) / 11.0;
  const double yellowBlue = (a[0] + a[1] - 2.0 * a[2]) / 9.0;
  const double u = (20.0 * a[0] + 20.0 * a[1] + 21.0 * a[2]) / 20.0;
  const double achromatic = (40.0 * a[0] + 20.0 * a[1] + a[2]) / 20.0 * env.nbb;
  // atan2 gives radians in (−π, π]; sanitizeDegrees moves them into degrees.
  const double hueRadians = std::atan2(yellowBlue, redGreen);
  Cam16 cam;
  cam.hue = color_math::sanitizeDegrees(hueRadians * 180.0 / std::numbers::pi);
  cam.j = 100.0 * std::pow(achromatic / env.aw, env.c * env.z);
  const double t = 50000.0 / 13.0 * eccentricity(hueRadians) * env.nc * env.ncb *
                   std::hypot(redGreen, yellowBlue) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, env.n), 0.73);
  cam.chroma = alpha * std::sqrt(cam.j / 100.0);
  return cam;
}

std::optional<LinearRgb> Cam16::linearRgbOf(double j, double chroma, double hueRadians) {
  const Environment& env = environment();
  // At zero or negative lightness only black with zero chroma exists.
  if (j <= 0.0) {
    return chroma == 0.0 ? std::optional<LinearRgb>(LinearRgb{0, 0, 0}) : std::nullopt;
  }
  // Inverts chroma = alpha × sqrt(J / 100) from fromLinearRgb.
  const double alpha = chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, env.n), 0.73), 1.0 / 0.9);
  const double achromatic = env.aw * std::pow(j / 100.0, 1.0 / (env.c * env.z));
  const double p1 = eccentricity(hueRadians) * (50000.0 / 13.0) * env.nc * env.ncb;
  const double p2 = achromatic / env.nbb;
  const double hueSin = std::sin(hueRadians);
  const double hueCos = std::cos(hueRadians);
  const double gamma =
      23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hueCos + 108.0 * t * hueSin);
  const double a = gamma * hueCos;
  const double b = gamma * hueSin;
  // Undoes the mixing of the achromatic and opponent signals back into three compressed cone
  // responses.
  const Vector3 compressed{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                           (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                           (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
  Vector3 cone{};
  for (int i = 0; i < 3; ++i) {
    const double magnitude = std::abs(compressed[i]);
    // The compression 400x / (x + 27.13) stays below 400 in magnitude, so a response of 400 or
    // more has no real cone value.
    if (magnitude >= 400.0) {
      return std::nullopt;
    }
    const double base = 27.13 * magnitude / (400.0 - magnitude);
    cone[i] =
        std::copysign(100.0 / env.fl * std::pow(base, 1.0 / 0.42), compressed[i]) / env.rgbD[i];
  }
  // The result is not clamped, so channels may fall outside [0, 1].
  return color_math::linearRgbFromXyz(times(env.inverseM16, cone));
}

}  // namespace jw::ui
