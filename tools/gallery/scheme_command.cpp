/*
 * Handles `gallery --scheme`: checks that there are exactly three arguments after the program
 * name, parses the seed as #RRGGBB with an opaque alpha, builds the light or dark scheme from it
 * and prints each role's colour without its alpha.
 */
#include "tools/gallery/scheme_command.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/toolkit/material/color/color_scheme.h"

namespace jw::gallery {
namespace {

// Exactly '#' plus six hex digits of either case; each digit shifts in four bits, so "#1A2B3C"
// becomes 0xFF1A2B3C.
std::optional<ui::Argb> parseHex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') {
    return std::nullopt;
  }
  ui::Argb rgb = 0;
  for (char c : text.substr(1)) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    rgb = rgb << 4 | static_cast<ui::Argb>(digit);
  }
  return 0xFF000000u | rgb;
}

}  // namespace

int printScheme(int argc, char** argv) {
  // argc must be 4, or the seed stays empty and the usage line is printed.
  const std::optional<ui::Argb> seed = argc == 4 ? parseHex(argv[2]) : std::nullopt;
  const std::string_view mode = argc == 4 ? argv[3] : "";
  if (!seed || (mode != "light" && mode != "dark")) {
    std::fprintf(stderr, "usage: gallery --scheme '#RRGGBB' light|dark\n");
    // Exit code 2 for any malformed seed or mode.
    return 2;
  }
  const ui::ColorScheme scheme = ui::ColorScheme::fromSeed(
      ui::Color{*seed}, mode == "dark" ? ui::Brightness::dark : ui::Brightness::light);
  for (const ui::ColorScheme::Role& role : ui::ColorScheme::roles()) {
    // The mask drops the alpha byte, so %06x prints exactly six digits.
    std::printf("%.*s #%06x\n", static_cast<int>(role.name.size()), role.name.data(),
                static_cast<unsigned>((scheme.*role.value).argb & 0xFFFFFFu));
  }
  return 0;
}

}  // namespace jw::gallery
