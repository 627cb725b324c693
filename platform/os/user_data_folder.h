#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/os/version_info.h"

namespace jw::os {

// One part of a path made safe as a Windows file name: the characters Windows forbids in file
// names (control characters and < > : " / \ | ? *) become '_', the part is cut to at most 255
// UTF-16 units (never inside a character) and then loses its trailing blanks and dots.
std::string sanitizePathComponent(std::string_view part);

// The application's folder below `root`: company name, then product name, from `info`, each
// sanitised. A product name that is missing (or nothing once sanitised) gives way to
// `executableStem`; a company name that is missing leaves its level out.
std::filesystem::path applicationFolderUnder(const std::filesystem::path& root,
                                             const VersionInfo& info,
                                             std::string_view executableStem);

// The per-user data folder of the running program, created when missing: the application's
// folder below the current user's roaming application-data folder on Windows, and natively below
// $XDG_CONFIG_HOME, or $HOME/.config when that is not set. Throws on failure.
std::filesystem::path userDataFolder();

// The root of userDataFolder(), without the application's levels; the part that differs by
// platform.
std::filesystem::path userDataRoot();

}  // namespace jw::os
