#include "platform/toolkit/material/style/typography.h"

namespace jw::material {

Typography Typography::standard(raster::Color color) {
  using text::FontWeight;
  auto style = [color](float size, float lineHeight, FontWeight weight, float tracking) {
    return text::TextStyle{.fontSize = size,
                           .weight = weight,
                           .color = color,
                           .letterSpacing = tracking,
                           .lineHeight = lineHeight};
  };
  constexpr FontWeight regular = FontWeight::regular;
  constexpr FontWeight medium = FontWeight::medium;
  return Typography{
      .displayLarge = style(57, 64, regular, -0.25f),
      .displayMedium = style(45, 52, regular, 0),
      .displaySmall = style(36, 44, regular, 0),
      .headlineLarge = style(32, 40, regular, 0),
      .headlineMedium = style(28, 36, regular, 0),
      .headlineSmall = style(24, 32, regular, 0),
      .titleLarge = style(22, 28, regular, 0),
      .titleMedium = style(16, 24, medium, 0.15f),
      .titleSmall = style(14, 20, medium, 0.1f),
      .bodyLarge = style(16, 24, regular, 0.5f),
      .bodyMedium = style(14, 20, regular, 0.25f),
      .bodySmall = style(12, 16, regular, 0.4f),
      .labelLarge = style(14, 20, medium, 0.1f),
      .labelMedium = style(12, 16, medium, 0.5f),
      .labelSmall = style(11, 16, medium, 0.5f),
  };
}

}  // namespace jw::material
