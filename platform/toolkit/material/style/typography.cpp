/*
 * Builds the standard type scale with one colour for every style.
 */
#include "platform/toolkit/material/style/typography.h"

namespace jw::ui {

Typography Typography::standard(Color color) {
  // Takes size, line height, weight and tracking in that order, so each role below reads as one
  // row. For example, bodyLarge is 16 on a 24 line, regular, with 0.5 tracking.
  auto style = [color](double size, double lineHeight, FontWeight weight, double tracking) {
    return TextStyle{.fontSize = size,
                     .weight = weight,
                     .color = color,
                     .letterSpacing = tracking,
                     .lineHeight = lineHeight};
  };
  // Display, headline and body roles and titleLarge are regular; the other title roles and all
  // label roles are medium.
  constexpr FontWeight regular = FontWeight::regular;
  constexpr FontWeight medium = FontWeight::medium;
  return Typography{
      .displayLarge = style(57, 64, regular, -0.25),
      .displayMedium = style(45, 52, regular, 0),
      .displaySmall = style(36, 44, regular, 0),
      .headlineLarge = style(32, 40, regular, 0),
      .headlineMedium = style(28, 36, regular, 0),
      .headlineSmall = style(24, 32, regular, 0),
      .titleLarge = style(22, 28, regular, 0),
      .titleMedium = style(16, 24, medium, 0.15),
      .titleSmall = style(14, 20, medium, 0.1),
      .bodyLarge = style(16, 24, regular, 0.5),
      .bodyMedium = style(14, 20, regular, 0.25),
      .bodySmall = style(12, 16, regular, 0.4),
      .labelLarge = style(14, 20, medium, 0.1),
      .labelMedium = style(12, 16, medium, 0.5),
      .labelSmall = style(11, 16, medium, 0.5),
  };
}

}  // namespace jw::ui
