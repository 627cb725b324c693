/*
 * Checks a rendered bitmap against a reference PNG, or writes it as the new reference when
 * JW_UPDATE_GOLDENS is set. A missing reference, a size mismatch or too many differing pixels each
 * produce a message. The failing picture is then written to `actual`, and its path is appended to
 * the message when the write succeeds.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <sstream>

#include "platform/engine/raster/png.h"

namespace jw::ui::testing {
namespace {

// Compares the four 8-bit channels of two packed 32-bit pixels independently; with tolerance 2,
// 0xFF102030 and 0xFF122030 are close, while 0xFF132030 is not.
bool channelsClose(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int delta = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (delta > tolerance || -delta > tolerance) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> compareWithGolden(const raster::Bitmap& picture,
                                             const std::filesystem::path& golden,
                                             const std::filesystem::path& actual,
                                             const std::string& what, GoldenCheck check) {
  // Only presence is tested, whatever the value. The reference is rewritten and the check passes
  // without comparing anything.
  if (std::getenv("JW_UPDATE_GOLDENS") != nullptr) {
    std::filesystem::create_directories(golden.parent_path());
    if (!raster::writePng(picture, golden)) {
      return what + ": could not write " + golden.string();
    }
    return std::nullopt;
  }
  std::ostringstream problem;
  const std::optional<raster::Bitmap> expected = raster::readPng(golden);
  if (!expected) {
    problem << what << ": " << golden.string() << " is missing (JW_UPDATE_GOLDENS=1 writes it)";
  } else if (expected->width() != picture.width() || expected->height() != picture.height()) {
    problem << what << " is " << picture.width() << " x " << picture.height() << ", "
            << golden.string() << " " << expected->width() << " x " << expected->height();
  } else {
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Counts pixels, not channels: a pixel with three channels out of tolerance still adds
        // one.
        differing +=
            channelsClose(picture.pixel(x, y), expected->pixel(x, y), check.tolerance) ? 0 : 1;
      }
    }
    if (differing <= check.allowedPixels) {
      return std::nullopt;
    }
    problem << what << ": " << differing << " pixels differ from " << golden.string();
  }
  // Reached by every failing branch; if writing the picture fails, the message simply lacks its
  // path.
  std::filesystem::create_directories(actual.parent_path());
  if (raster::writePng(picture, actual)) {
    problem << "; this run's picture: " << actual.string();
  }
  return problem.str();
}

}  // namespace jw::ui::testing
