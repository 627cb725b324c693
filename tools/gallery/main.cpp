// Renders every drawing primitive onto one PNG page for visual review, or prints a colour scheme.
//   gallery <output.png>
//   gallery --scheme '#RRGGBB' light|dark
//   gallery --toolkit <output.png> [ratio]   the toolkit's layout and gesture controls
//   gallery --material <folder>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/png.h"
#include "tools/gallery/gallery_section.h"
#include "tools/gallery/material_pages.h"
#include "tools/gallery/scheme_command.h"
#include "tools/gallery/text_sections.h"
#include "tools/gallery/toolkit_page.h"

namespace {

// Each section gets the page width minus both margins, 960 - 32 = 928 pixels, to draw in.
constexpr float kPageWidth = 960;
constexpr float kMargin = 16;
constexpr jw::raster::Color kPage{0xFFF4F1F8};
constexpr jw::raster::Color kDivider{0xFFCAC4D0};

}  // namespace

int main(int argc, char** argv) {
  using namespace jw;
  // Flag modes are checked before the plain form. --scheme receives the full argv, --toolkit
  // receives what follows the flag, and --material needs exactly one folder.
  if (argc >= 2 && std::string_view(argv[1]) == "--scheme") {
    return gallery::printScheme(argc, argv);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "--toolkit") {
    return gallery::toolkitPage(argc - 2, argv + 2);
  }
  if (argc == 3 && std::string_view(argv[1]) == "--material") {
    return gallery::writeMaterialPages(argv[2]);
  }
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: gallery <output.png> | --scheme '#RRGGBB' light|dark | --toolkit "
                 "<output.png> [ratio] | --material <folder>\n");
    return 2;
  }
  std::vector<gallery::GallerySection> sections = gallery::shapeSections();
  const std::vector<gallery::GallerySection> text = gallery::textSections();
  sections.insert(sections.end(), text.begin(), text.end());

  // Top margin plus each section's height and one margin after it; two sections of 100 give 16 +
  // 116 + 116 = 248.
  float height = kMargin;
  for (const auto& s : sections) {
    height += s.height + kMargin;
  }
  raster::Bitmap page(static_cast<int>(kPageWidth), static_cast<int>(height));
  page.fill(kPage);
  raster::Canvas canvas(page);
  float y = kMargin;
  for (const auto& s : sections) {
    canvas.save();
    canvas.translate(kMargin, y);
    // The clip keeps a section inside its band, and restore undoes both the translate and the
    // clip.
    canvas.clipRect({0, 0, kPageWidth - 2 * kMargin, s.height});
    s.draw(canvas, kPageWidth - 2 * kMargin);
    canvas.restore();
    // Half a margin below the band, a one-pixel divider, then the other half, so each section
    // advances y by its height plus one margin, matching the height sum.
    y += s.height + kMargin / 2;
    canvas.fillRect({kMargin, y - 0.5f, kPageWidth - kMargin, y + 0.5f}, kDivider);
    y += kMargin / 2;
  }
  // Exits with 1 when the page cannot be written and 2 for bad usage.
  if (!raster::writePng(page, argv[1])) {
    std::fprintf(stderr, "gallery: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
