#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/raster/color.h"

namespace jw::text {

enum class FontWeight : std::uint8_t { regular, medium, bold };

// Which typeface draws the text: Roboto (with the fallback font for what it lacks), or one of
// the two Material icon styles, whose code points are the icons'.
enum class FontFamily : std::uint8_t { text, materialIcons, materialIconsOutlined };

struct TextStyle {
  // Logical pixels per em.
  float fontSize = 14;
  FontWeight weight = FontWeight::regular;
  bool italic = false;
  FontFamily family = FontFamily::text;
  raster::Color color{0xFF000000};
  bool lineThrough = false;
  // Logical pixels added after every character.
  float letterSpacing = 0;
  // Height of a line in logical pixels, the extra split evenly above and below the font's own
  // ascent and descent; 0 keeps the font's own height.
  float lineHeight = 0;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

enum class TextAlign : std::uint8_t { left, center, right };

struct ParagraphStyle {
  TextAlign align = TextAlign::left;
  // 0: as many lines as the text needs.
  int maxLines = 0;
  // Shown at the end of the last line when maxLines cuts the text off; empty: cut silently.
  std::string ellipsis;
  // Every character shows as "•" (password fields); offsets still refer to the real text.
  bool obscured = false;

  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

}  // namespace jw::text
