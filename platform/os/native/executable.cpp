/*
 * Reads the /proc/self/exe link, which names the running program's file, and turns any error from
 * that read into std::runtime_error.
 */
#include "platform/os/executable.h"

#include <stdexcept>
#include <system_error>

namespace jw::os {

std::filesystem::path executablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw std::runtime_error("The executable's path is unknown: " + error.message());
  }
  return path;
}

}  // namespace jw::os
