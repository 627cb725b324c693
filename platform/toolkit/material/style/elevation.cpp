#include "platform/toolkit/material/style/elevation.h"

#include <cmath>

namespace jw::material {
namespace {

constexpr std::array<ElevationLook, 6> kLooks{{
    {0, 0, {}},
    {1, 0.05f, {{{1, 2, 0, 0.3f}, {1, 3, 1, 0.15f}}}},
    {3, 0.08f, {{{1, 2, 0, 0.3f}, {2, 6, 2, 0.15f}}}},
    {6, 0.11f, {{{1, 3, 0, 0.3f}, {4, 8, 3, 0.15f}}}},
    {8, 0.12f, {{{2, 3, 0, 0.3f}, {6, 10, 4, 0.15f}}}},
    {12, 0.14f, {{{4, 4, 0, 0.3f}, {8, 12, 6, 0.15f}}}},
}};

std::uint8_t mix(std::uint8_t base, std::uint8_t over, float amount) {
  return static_cast<std::uint8_t>(std::lround(base + (over - base) * amount));
}

}  // namespace

const ElevationLook& lookOf(Elevation level) {
  return kLooks[static_cast<std::size_t>(level)];
}

raster::Color tintedSurface(raster::Color surface, raster::Color tint, Elevation level) {
  const float amount = lookOf(level).tintOpacity;
  return raster::Color::fromArgb(surface.alpha(), mix(surface.red(), tint.red(), amount),
                                 mix(surface.green(), tint.green(), amount),
                                 mix(surface.blue(), tint.blue(), amount));
}

}  // namespace jw::material
