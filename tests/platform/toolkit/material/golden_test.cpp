// The Material components as the gallery draws them, in light and dark, compared with the
// pictures in golden/ (JW_UPDATE_GOLDENS=1 in the environment writes them anew). A page that
// differs is named, and this run's picture is written next to the build for a look.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "tests/support/golden.h"
#include "tests/support/screen_tester.h"
#include "tools/gallery/material_pages.h"

namespace jw::ui {
namespace {

TEST(MaterialGolden, EachComponentFamilyLooksAsItsPictureInLightAndDark) {
  gallery::MaterialGallery gallery;
  for (const std::string& page : gallery.pageNames()) {
    for (const bool dark : {false, true}) {
      const std::string name = page + (dark ? "-dark" : "-light");
      const std::unique_ptr<testing::ScreenTester> screen = gallery.draw(page, dark, 1.0);
      const std::optional<std::string> problem = testing::compareWithGolden(
          screen->engine().frame(), std::filesystem::path(JW_MATERIAL_GOLDEN_DIR) / (name + ".png"),
          std::filesystem::path(JW_MATERIAL_ACTUAL_DIR) / (name + ".png"), "the " + name + " page");
      EXPECT_FALSE(problem.has_value()) << problem.value_or("");
      // A menu left open would leave its caller waiting when the screen goes.
      testing::press(*screen, keys::escape);
      screen->pump(std::chrono::milliseconds(500));
    }
  }
}

}  // namespace
}  // namespace jw::ui
