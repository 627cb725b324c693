#include "platform/toolkit/material/color/hct.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/toolkit/material/color/cam16.h"

namespace jw::ui {
namespace {

// The colour of `chroma` and the hue (radians) whose luminance is `y`, where it lies in the sRGB
// gamut. Newton's method on the CAM16 lightness J, from J = 11·√Y and taking Y ∝ J² for the
// slope, stops once within 0.002 of the luminance or after five steps: Material's own tools stop
// there too, and stopping later would round some channels the other way.
std::optional<LinearRgb> atLuminance(double hueRadians, double chroma, double y) {
  double j = 11.0 * std::sqrt(y);
  for (int step = 0; step < 5; ++step) {
    const std::optional<LinearRgb> here = Cam16::linearRgbOf(j, chroma, hueRadians);
    if (!here || (*here)[0] < 0.0 || (*here)[1] < 0.0 || (*here)[2] < 0.0) {
      return std::nullopt;
    }
    const double luminance = color_math::xyzFromLinearRgb(*here)[1];
    if (luminance <= 0.0) {
      return std::nullopt;
    }
    if (step == 4 || std::abs(luminance - y) < 0.002) {
      // Rounding error aside, nothing may leave the gamut.
      for (double channel : *here) {
        if (channel > 100.01) {
          return std::nullopt;
        }
      }
      return here;
    }
    j -= (luminance - y) * j / (2.0 * luminance);
  }
  return std::nullopt;
}

double hueOf(const LinearRgb& c) {
  return Cam16::fromLinearRgb(c).hue * std::numbers::pi / 180.0;
}

// How far `angle` lies past `from`, going the positive way round, in [0, 2π).
double arcFrom(double from, double angle) {
  const double turn = 2.0 * std::numbers::pi;
  const double arc = std::fmod(angle - from, turn);
  return arc < 0.0 ? arc + turn : arc;
}

// The colour of luminance `y` on the surface of the sRGB cube whose hue is `hueRadians`: the
// most chromatic colour of that hue and tone. The colours of luminance `y` form a convex polygon
// whose corners lie on the cube's edges; along each side the hue changes monotonically, so the
// side that spans the hue is bisected. Where several sides span it (tones so light that the
// achromatic point lies outside the polygon), the most chromatic crossing wins.
LinearRgb onGamutBoundary(double hueRadians, double y) {
  const LinearRgb weight{0.2126, 0.7152, 0.0722};
  std::vector<LinearRgb> corners;
  for (int axis = 0; axis < 3; ++axis) {
    for (int fixed = 0; fixed < 4; ++fixed) {
      LinearRgb p{};
      const int first = (axis + 1) % 3, second = (axis + 2) % 3;
      p[first] = (fixed & 1) ? 100.0 : 0.0;
      p[second] = (fixed & 2) ? 100.0 : 0.0;
      p[axis] = (y - weight[first] * p[first] - weight[second] * p[second]) / weight[axis];
      if (p[axis] >= 0.0 && p[axis] <= 100.0) {
        corners.push_back(p);
      }
    }
  }
  // Order the corners round the polygon, seen along the green axis (never parallel to it).
  double centerRed = 0, centerBlue = 0;
  for (const LinearRgb& p : corners) {
    centerRed += p[0] / corners.size();
    centerBlue += p[2] / corners.size();
  }
  std::sort(corners.begin(), corners.end(), [&](const LinearRgb& a, const LinearRgb& b) {
    return std::atan2(a[2] - centerBlue, a[0] - centerRed) <
           std::atan2(b[2] - centerBlue, b[0] - centerRed);
  });
  std::optional<LinearRgb> best;
  double bestChroma = -1.0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    LinearRgb from = corners[i];
    LinearRgb to = corners[(i + 1) % corners.size()];
    double fromHue = hueOf(from);
    const double span = arcFrom(fromHue, hueOf(to));
    const bool forward = span <= std::numbers::pi;
    if (forward ? arcFrom(fromHue, hueRadians) > span
                : arcFrom(hueRadians, fromHue) > 2.0 * std::numbers::pi - span) {
      continue;
    }
    for (int step = 0; step < 60; ++step) {
      LinearRgb middle;
      for (int c = 0; c < 3; ++c) {
        middle[c] = 0.5 * (from[c] + to[c]);
      }
      const double middleHue = hueOf(middle);
      const bool beforeTarget = forward
                                    ? arcFrom(fromHue, hueRadians) >= arcFrom(fromHue, middleHue)
                                    : arcFrom(middleHue, fromHue) <= arcFrom(hueRadians, fromHue);
      if (beforeTarget) {
        from = middle;
        fromHue = middleHue;
      } else {
        to = middle;
      }
    }
    const Cam16 crossing = Cam16::fromLinearRgb(from);
    const double miss = std::min(arcFrom(hueRadians, crossing.hue * std::numbers::pi / 180.0),
                                 arcFrom(crossing.hue * std::numbers::pi / 180.0, hueRadians));
    // A side whose hue turns back on itself spans the hue without reaching it.
    if (miss < 1e-6 && crossing.chroma > bestChroma) {
      bestChroma = crossing.chroma;
      best = from;
    }
  }
  if (best) {
    return *best;
  }
  // No colour of this tone has the hue: the least chromatic corner shows the least of a wrong one.
  return *std::min_element(corners.begin(), corners.end(),
                           [](const LinearRgb& a, const LinearRgb& b) {
                             return Cam16::fromLinearRgb(a).chroma < Cam16::fromLinearRgb(b).chroma;
                           });
}

}  // namespace

Hct Hct::fromArgb(Argb argb) {
  const Cam16 cam = Cam16::fromArgb(argb);
  return {cam.hue, cam.chroma, color_math::lstarOf(argb)};
}

Argb Hct::solve(double hue, double chroma, double tone) {
  if (chroma < 1e-4 || tone < 1e-4 || tone > 99.9999) {
    return color_math::argbFromLstar(tone);
  }
  const double hueRadians = color_math::sanitizeDegrees(hue) * std::numbers::pi / 180.0;
  const double y = color_math::yFromLstar(tone);
  if (const std::optional<LinearRgb> exact = atLuminance(hueRadians, chroma, y)) {
    return color_math::argbFromLinearRgb(*exact);
  }
  return color_math::argbFromLinearRgb(onGamutBoundary(hueRadians, y));
}

}  // namespace jw::ui
