/*
 * Maps each elevation level to its look through a table indexed by the enum value, then turns a
 * look into box shadows or a tinted surface colour.
 */
#include "platform/toolkit/material/style/elevation.h"

namespace jw::ui {
namespace {

constexpr std::array<ElevationLook, 6> kLooks{{
    {0, 0, {}},
    {1, 0.05, {{{1, 2, 0, 0.3}, {1, 3, 1, 0.15}}}},
    {3, 0.08, {{{1, 2, 0, 0.3}, {2, 6, 2, 0.15}}}},
    {6, 0.11, {{{1, 3, 0, 0.3}, {4, 8, 3, 0.15}}}},
    {8, 0.12, {{{2, 3, 0, 0.3}, {6, 10, 4, 0.15}}}},
    {12, 0.14, {{{4, 4, 0, 0.3}, {8, 12, 6, 0.15}}}},
}};

}  // namespace

const ElevationLook& lookOf(Elevation level) {
  return kLooks[static_cast<std::size_t>(level)];
}

std::vector<BoxShadow> shadowsOf(Elevation level, Color shadow) {
  std::vector<BoxShadow> shadows;
  // Level 0 returns no shadows; its all-zero layers would otherwise still add two empty entries.
  if (level == Elevation::level0) {
    return shadows;
  }
  for (const ShadowLayer& layer : lookOf(level).shadow) {
    shadows.push_back(BoxShadow{.color = shadow.withOpacity(layer.opacity),
                                .offset = {0, layer.offsetY},
                                .blurRadius = layer.blur,
                                .spreadRadius = layer.spread});
  }
  return shadows;
}

Color tintedSurface(Color surface, Color tint, Elevation level) {
  // The tint takes the surface's alpha, so a translucent surface keeps its translucency. Level 0
  // blends by 0 and returns `surface` as given.
  return Color::lerp(surface, tint.withAlpha(surface.alpha()), lookOf(level).tintOpacity);
}

}  // namespace jw::ui
