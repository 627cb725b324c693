#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/raster/bitmap.h"

namespace jw::ui::testing {

// Compares a picture drawn by a test with its reference PNG. Rounding may differ by a step
// between compilers, so channels within `tolerance` count as equal and up to `allowedPixels`
// may differ; a misplaced or recoloured control changes far more. With JW_UPDATE_GOLDENS set in
// the environment the picture becomes the reference instead.
struct GoldenCheck {
  int tolerance = 2;
  int allowedPixels = 4;
};

// None when `picture` matches `golden`; otherwise what differs, naming `what`, after writing the
// picture to `actual` for a look.
std::optional<std::string> compareWithGolden(const raster::Bitmap& picture,
                                             const std::filesystem::path& golden,
                                             const std::filesystem::path& actual,
                                             const std::string& what, GoldenCheck check = {});

}  // namespace jw::ui::testing
