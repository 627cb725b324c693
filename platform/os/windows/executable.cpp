/*
 * Asks GetModuleFileNameW for the running module's path, starting with MAX_PATH characters and
 * doubling the buffer while the result fills it, since a full buffer means the name was cut.
 */
#include "platform/os/executable.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace jw::os {

std::filesystem::path executablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      throw std::runtime_error("GetModuleFileNameW failed (Windows error " +
                               std::to_string(GetLastError()) + ")");
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);  // the name was cut: try again with room to spare
  }
}

}  // namespace jw::os
