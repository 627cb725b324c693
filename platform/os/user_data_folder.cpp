/*
 * Builds the per-user application folder. sanitizePathComponent() makes version-info names usable
 * as file names, and applicationFolderUnder() stacks them below a root. userDataFolder() joins the
 * platform root, the version info and the executable's stem, then creates the folder.
 */
#include "platform/os/user_data_folder.h"

#include <algorithm>

#include "platform/os/executable.h"
#include "platform/os/utf8_path.h"

namespace jw::os {
namespace {
constexpr std::size_t kMaxComponentUnits = 255;

bool isForbidden(unsigned char c) {
  return c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '/' || c == '\\' ||
         c == '|' || c == '?' || c == '*';
}

// The bytes of the UTF-8 sequence that `lead` starts; a stray byte counts alone.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  return lead >= 0xC0 ? 2 : 1;
}
}  // namespace

std::string sanitizePathComponent(std::string_view part) {
  std::string safe;
  std::size_t units = 0;
  for (std::size_t i = 0; i < part.size();) {
    const auto lead = static_cast<unsigned char>(part[i]);
    const std::size_t length = std::min(sequenceLength(lead), part.size() - i);
    // A four-byte UTF-8 sequence needs a surrogate pair in UTF-16, while shorter ones need one
    // unit. For example, with 254 units used, an emoji needing 2 stops the loop and leaves 254.
    const std::size_t needed = length == 4 ? 2 : 1;  // UTF-16 units
    if (units + needed > kMaxComponentUnits) {
      break;
    }
    units += needed;
    // Every forbidden character is below 0x80, so only single-byte leads can match, and a
    // multibyte character is copied whole.
    if (isForbidden(lead)) {
      safe += '_';
    } else {
      safe.append(part.substr(i, length));
    }
    i += length;
  }
  // Trimming runs after the cut, so a name cut just after a blank or dot still loses it.
  while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) {
    safe.pop_back();
  }
  return safe;
}

std::filesystem::path applicationFolderUnder(const std::filesystem::path& root,
                                             const VersionInfo& info,
                                             std::string_view executableStem) {
  std::filesystem::path folder = root;
  if (const std::string company = sanitizePathComponent(info.string("CompanyName"));
      !company.empty()) {
    folder /= pathFromUtf8(company);
  }
  std::string product = sanitizePathComponent(info.string("ProductName"));
  if (product.empty()) {
    product = sanitizePathComponent(executableStem);
  }
  return folder / pathFromUtf8(product);
}

std::filesystem::path userDataFolder() {
  const std::filesystem::path folder =
      applicationFolderUnder(userDataRoot(), versionInfo(), utf8FromPath(executablePath().stem()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace jw::os
