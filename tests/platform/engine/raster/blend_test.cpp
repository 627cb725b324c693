/*
 * Checks the row blenders blendCoverage, blendSolid and blendPixels for exact equality with a
 * per-pixel reference built from scalePixel and sourceOver. Destinations and colours are random
 * premultiplied pixels drawn from fixed seeds, so any failure repeats. Coverage and clip rows
 * place full, zero and partial values at varying positions across many row lengths. When a clip
 * row is passed, it scales coverage through mulDiv255 before blending.
 */
#include "platform/engine/raster/blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/engine/raster/color.h"

namespace jw::raster {
namespace {

// The per-pixel definition the row blenders must match exactly, whatever their lane layout.
std::uint32_t reference(std::uint32_t dst, std::uint32_t color, std::uint32_t coverage) {
  return sourceOver(scalePixel(color, coverage), dst);
}

// Premultiplying a colour with a random alpha keeps every colour channel at most its alpha, as
// blended pixels must be.
std::uint32_t randomPremultiplied(std::mt19937& random) {
  const auto a = static_cast<std::uint8_t>(random());
  return premultiply(
      Color{(std::uint32_t{a} << 24) | (static_cast<std::uint32_t>(random()) & 0xFFFFFF)});
}

TEST(RowBlending, MatchesThePerPixelDefinitionForEveryLengthAndClip) {
  std::mt19937 random(7);
  // Lengths start at 0, so each blender is also run on an empty row.
  for (int count = 0; count <= 11; ++count) {
    for (bool clipped : {false, true}) {
      std::vector<std::uint32_t> dst(count);
      std::vector<std::uint8_t> coverage(count);
      std::vector<std::uint8_t> clip(count);
      for (int i = 0; i < count; ++i) {
        dst[i] = randomPremultiplied(random);
        // Pixels 0, 3, 6 and 9 are fully covered, which mixes full and partial coverage in one
        // row.
        coverage[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 255 : random());
        clip[i] = static_cast<std::uint8_t>(random());
      }
      for (std::uint32_t color : {premultiply(Color{0xFF336699}), premultiply(Color{0x80FF0000}),
                                  randomPremultiplied(random)}) {
        std::vector<std::uint32_t> viaCoverage = dst;
        blendCoverage(viaCoverage.data(), coverage.data(), clipped ? clip.data() : nullptr, count,
                      color);
        std::vector<std::uint32_t> viaSolid = dst;
        blendSolid(viaSolid.data(), clipped ? clip.data() : nullptr, count, color);
        std::vector<std::uint32_t> viaPixels = dst;
        std::vector<std::uint32_t> source(count, color);
        // blendPixels takes one coverage for the whole row. It gets coverage[0], or 255 for the
        // empty row, which has no coverage values.
        blendPixels(viaPixels.data(), source.data(), count, coverage.empty() ? 255 : coverage[0]);
        for (int i = 0; i < count; ++i) {
          // With a clip, coverage 128 and clip 255 give 128, while 128 with 128 gives about 64.
          const std::uint32_t c = clipped ? mulDiv255(coverage[i], clip[i]) : coverage[i];
          EXPECT_EQ(viaCoverage[i], reference(dst[i], color, c)) << count << " " << i;
          EXPECT_EQ(viaSolid[i], reference(dst[i], color, clipped ? clip[i] : 255)) << i;
          EXPECT_EQ(viaPixels[i], reference(dst[i], color, coverage[0])) << i;
        }
      }
    }
  }
}

// Runs of full and of no coverage take shortcuts, and rows go in blocks of eight and of four
// pixels; every block boundary, with and without a clip, must still give the per-pixel result.
TEST(RowBlending, RunsOfFullAndNoCoverageMatchThePerPixelDefinition) {
  struct Pattern {
    const char* name;
    std::uint8_t (*at)(int i, std::mt19937& random);
  };
  // The last pattern puts 254 at pixels 7, 15 and 23, so no eight-pixel block that starts at a
  // multiple of eight is wholly full.
  const Pattern patterns[] = {
      {"full", [](int, std::mt19937&) { return std::uint8_t{255}; }},
      {"empty", [](int, std::mt19937&) { return std::uint8_t{0}; }},
      {"runs of five",
       [](int i, std::mt19937& random) {
         // Runs of five cycle through full, none and random: pixels 0 to 4 are full, 5 to 9 zero,
         // 10 to 14 random, and 15 is full again.
         return static_cast<std::uint8_t>((i / 5) % 3 == 0 ? 255 : (i / 5) % 3 == 1 ? 0 : random());
       }},
      {"full but the last",
       [](int i, std::mt19937&) { return static_cast<std::uint8_t>(i % 8 == 7 ? 254 : 255); }},
  };
  std::mt19937 random(11);
  for (const Pattern& pattern : patterns) {
    // A length of 27 gives three blocks of eight and a remainder of three.
    for (int count = 1; count <= 27; ++count) {
      for (bool clipped : {false, true}) {
        std::vector<std::uint32_t> dst(count);
        std::vector<std::uint8_t> coverage(count);
        std::vector<std::uint8_t> clip(count);
        for (int i = 0; i < count; ++i) {
          dst[i] = randomPremultiplied(random);
          coverage[i] = pattern.at(i, random);
          // Even pixels are unclipped and odd ones random, so clipped rows still keep some fully
          // covered pixels.
          clip[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 255 : random());
        }
        for (std::uint32_t color : {premultiply(Color{0xFF336699}), premultiply(Color{0x40000000}),
                                    randomPremultiplied(random)}) {
          std::vector<std::uint32_t> blended = dst;
          blendCoverage(blended.data(), coverage.data(), clipped ? clip.data() : nullptr, count,
                        color);
          std::vector<std::uint32_t> solid = dst;
          blendSolid(solid.data(), clipped ? clip.data() : nullptr, count, color);
          for (int i = 0; i < count; ++i) {
            const std::uint32_t c = clipped ? mulDiv255(coverage[i], clip[i]) : coverage[i];
            EXPECT_EQ(blended[i], reference(dst[i], color, c))
                << pattern.name << " " << count << " " << i << (clipped ? " clipped" : "");
            EXPECT_EQ(solid[i], reference(dst[i], color, clipped ? clip[i] : 255))
                << count << " " << i << (clipped ? " clipped" : "");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace jw::raster
