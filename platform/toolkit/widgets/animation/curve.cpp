/*
 * Maps animation progress through fixed cubic Bézier curves, finding the curve parameter for each
 * x by bisection.
 */
#include "platform/toolkit/widgets/animation/curve.h"

#include <algorithm>
#include <cmath>

namespace jw::ui {
namespace {

// The cubic Bézier from (0, 0) to (1, 1) with control points (a, b) and (c, d), at x = t.
double cubic(double a, double b, double c, double d, double t) {
  auto at = [](double p1, double p2, double m) {
    return 3 * p1 * (1 - m) * (1 - m) * m + 3 * p2 * (1 - m) * m * m + m * m * m;
  };
  double low = 0;
  double high = 1;
  // Forty halvings narrow the parameter to about 1e-12; x only grows with it, as every control x
  // here lies in [0, 1].
  for (int i = 0; i < 40; ++i) {
    const double mid = (low + high) / 2;
    if (at(a, c, mid) < t) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return at(b, d, (low + high) / 2);
}

}  // namespace

double transform(Curve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The ends return as they are, so every curve meets 0 and 1 exactly.
  if (t == 0 || t == 1) {
    return t;
  }
  switch (curve) {
    case Curve::linear:
      return t;
    case Curve::easeIn:
      return cubic(0.42, 0, 1, 1, t);
    case Curve::easeOut:
      return cubic(0, 0, 0.58, 1, t);
    case Curve::easeInOut:
      return cubic(0.42, 0, 0.58, 1, t);
    case Curve::fastOutSlowIn:
      return cubic(0.4, 0, 0.2, 1, t);
  }
  return t;
}

}  // namespace jw::ui
