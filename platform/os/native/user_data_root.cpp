#include <cstdlib>
#include <stdexcept>

#include "platform/os/user_data_folder.h"

namespace jw::os {

std::filesystem::path userDataRoot() {
  // As the XDG base directory rules say: a relative $XDG_CONFIG_HOME is ignored.
  if (const char* config = std::getenv("XDG_CONFIG_HOME");
      config != nullptr && std::filesystem::path(config).is_absolute()) {
    return config;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".config";
  }
  throw std::runtime_error("No per-user data folder: neither XDG_CONFIG_HOME nor HOME is set");
}

}  // namespace jw::os
