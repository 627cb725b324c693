#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace jw::os {

// The running program's version information.
struct VersionInfo {
  std::string version{};      // e.g. "0.1.0"
  std::string buildNumber{};  // e.g. "1"
  // The string table: "CompanyName", "ProductName", "FileVersion", ... as present.
  std::map<std::string, std::string, std::less<>> strings{};

  // The named string, or "" when absent.
  std::string_view string(std::string_view name) const;

  bool operator==(const VersionInfo&) const = default;
};

// Windows: read once from the executable's version resource; the version and build number are
// "ProductVersion" split at its first '+' (the numeric product version when that string is
// missing). Natively: the value given to setVersionInfo(), empty until then. Throws
// std::runtime_error when the resource cannot be read; a program without one reads as empty.
VersionInfo versionInfo();

#ifndef _WIN32
void setVersionInfo(VersionInfo info);
#endif

}  // namespace jw::os
