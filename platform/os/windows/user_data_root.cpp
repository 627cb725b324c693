/*
 * Asks the shell for the current user's roaming application-data folder and returns it as a path.
 */
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "platform/os/user_data_folder.h"

namespace jw::os {

std::filesystem::path userDataRoot() {
  PWSTR path = nullptr;
  // The string it returns is released with CoTaskMemFree on both outcomes; on success it is first
  // copied into the path.
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
  if (FAILED(result)) {
    CoTaskMemFree(path);
    throw std::runtime_error("The roaming application-data folder is unknown (HRESULT " +
                             std::to_string(static_cast<unsigned long>(result)) + ")");
  }
  std::filesystem::path root(path);
  CoTaskMemFree(path);
  return root;
}

}  // namespace jw::os
