/*
 * Checks the Hct colour model against reference values and against itself. Converting from ARGB
 * must give known hue, chroma and tone, and solving those again must give back the same ARGB.
 * Asking for more chroma than sRGB holds must settle on the most chromatic reachable colour of
 * that hue and tone. The tone ends and zero chroma must give greys. A final test round-trips the
 * underlying Cam16 appearance through linear RGB.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/material/color/cam16.h"
#include "platform/toolkit/material/color/hct.h"

namespace jw::ui {
namespace {

TEST(Hct, SeesColoursAsCam16InTheStandardEnvironment) {
  struct Case {
    Argb argb;
    double hue, chroma, tone;
  };
  // Reference appearances in the standard sRGB environment.
  const Case cases[] = {
      {0xFF009688, 185.475676, 43.693499, 55.675204},
      {0xFFFF0000, 27.408225, 113.357887, 53.232882},
      {0xFF123456, 255.347283, 29.908670, 21.043062},
      {0xFFFFFFFF, 209.492, 2.869, 100.0},
  };
  for (const Case& c : cases) {
    const Hct hct = Hct::fromArgb(c.argb);
    // Each component must match to within 1e-3. std::hex makes a failure print the colour in hex.
    EXPECT_NEAR(hct.hue, c.hue, 1e-3) << std::hex << c.argb;
    EXPECT_NEAR(hct.chroma, c.chroma, 1e-3) << std::hex << c.argb;
    EXPECT_NEAR(hct.tone, c.tone, 1e-3) << std::hex << c.argb;
  }
}

TEST(Hct, SolvingAColoursOwnHueChromaAndToneGivesItBack) {
  for (Argb argb : {0xFF009688u, 0xFF6750A4u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF123456u,
                    0xFFFFDE3Fu, 0xFF010101u, 0xFFFEFEFEu}) {
    EXPECT_EQ(Hct::fromArgb(argb).toArgb(), argb) << std::hex << argb;
  }
}

TEST(Hct, ChromaBeyondTheGamutGivesTheMostChromaticColourOfHueAndTone) {
  // Blue at tone 90 and yellow at tone 30 reach little chroma in sRGB.
  for (const Hct wish : {Hct{282, 120, 90}, Hct{100, 120, 30}, Hct{27, 200, 50}}) {
    const Hct got = Hct::fromArgb(wish.toArgb());
    // The reached chroma falls short of the wish, while tone and hue stay close to what was asked.
    EXPECT_LT(got.chroma, wish.chroma);
    EXPECT_NEAR(got.tone, wish.tone, 0.5);
    EXPECT_NEAR(got.hue, wish.hue, 2.0);
    // A little less chroma than the limit is reached as asked.
    const Hct lower{wish.hue, got.chroma - 3, wish.tone};
    EXPECT_NEAR(Hct::fromArgb(lower.toArgb()).chroma, lower.chroma, 1.0);
  }
}

TEST(Hct, EndsOfTheToneScaleAndZeroChromaAreGreys) {
  EXPECT_EQ(Hct::solve(120, 50, 0), 0xFF000000u);
  EXPECT_EQ(Hct::solve(120, 50, 100), 0xFFFFFFFFu);
  EXPECT_EQ(Hct::solve(300, 0, 50), 0xFF777777u);
  // Hues beyond a turn fold back.
  EXPECT_EQ(Hct::solve(185.5 + 720, 36, 40), Hct::solve(185.5, 36, 40));
  EXPECT_EQ(Hct::solve(185.5 - 360, 36, 40), Hct::solve(185.5, 36, 40));
}

TEST(Cam16, AppearanceRoundTripsThroughLinearRgb) {
  const LinearRgb original{20.0, 35.0, 60.0};
  const Cam16 cam = Cam16::fromLinearRgb(original);
  // The Cam16 hue is converted from degrees to radians before the call. The result is an optional,
  // so it must exist before its channels are compared to 1e-9.
  const auto back = Cam16::linearRgbOf(cam.j, cam.chroma, cam.hue * 3.14159265358979323846 / 180);
  ASSERT_TRUE(back.has_value());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR((*back)[i], original[i], 1e-9);
  }
}

}  // namespace
}  // namespace jw::ui
