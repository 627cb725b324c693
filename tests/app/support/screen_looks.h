#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/abi/engine.h"
#include "platform/toolkit/material/theme/app_frame.h"

namespace jotwell::testing {

// A look the screens' pictures are made in: the theme's brightness and the display's ratio.
struct Look {
  bool dark;
  double ratio;

  jw::ui::ThemeMode mode() const {
    return dark ? jw::ui::ThemeMode::dark : jw::ui::ThemeMode::light;
  }
  jw::engine::Brightness brightness() const {
    return dark ? jw::engine::Brightness::dark : jw::engine::Brightness::light;
  }
  // The picture file `name` is written to in this look, in `folder`.
  std::filesystem::path file(const std::filesystem::path& folder, const std::string& name) const {
    return folder / (name + (dark ? "-dark" : "-light") + (ratio > 1 ? "@1.5" : "") + ".png");
  }
};

// Light and dark, at ratio 1.0 and 1.5.
inline auto everyLook() {
  return ::testing::Values(Look{false, 1.0}, Look{true, 1.0}, Look{false, 1.5}, Look{true, 1.5});
}

// The folder the screens' pictures go to, named by JW_SCREEN_PICTURES; none when unset.
inline std::optional<std::filesystem::path> pictureFolder() {
  const char* folder = std::getenv("JW_SCREEN_PICTURES");
  return folder != nullptr ? std::optional<std::filesystem::path>(folder) : std::nullopt;
}

}  // namespace jotwell::testing
