#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "providers/preference_notifier.h"

namespace jotwell {

// Whether the application follows the system's light or dark setting or keeps one of them.
enum class ThemeMode : std::uint8_t { system, light, dark };

struct ThemeModePreference {
  static constexpr std::string_view key = "themeMode";
  static std::string_view name(ThemeMode mode) {
    return mode == ThemeMode::light ? "light" : mode == ThemeMode::dark ? "dark" : "system";
  }
  static ThemeMode fromName(const std::optional<std::string>& name) {
    return name == "light"  ? ThemeMode::light
           : name == "dark" ? ThemeMode::dark
                            : ThemeMode::system;
  }
};

// The theme mode for the run: system until the stored mode has loaded.
class ThemeModeNotifier final : public PreferenceNotifier<ThemeMode, ThemeModePreference> {
 public:
  ThemeModeNotifier() : PreferenceNotifier(ThemeMode::system) {}
};

}  // namespace jotwell
