/*
 * Finds the per-user folder where the embedded backend keeps its data: under local application
 * data on Windows and in the XDG data folder elsewhere. It throws unavailable when neither can be
 * found.
 */
#include <cstdlib>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/embedded_backend.h"

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>  // these need the types of windows.h
#include <shlobj.h>
#endif

namespace jw::cloud::backend {

std::filesystem::path EmbeddedBackend::defaultFolder() {
#ifdef _WIN32
  PWSTR raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &raw);
  if (FAILED(result)) {
    // The buffer is freed on failure too; on success the path below copies it before the second
    // free.
    CoTaskMemFree(raw);
    throw CloudError("unavailable", "The local application-data folder is unknown");
  }
  std::filesystem::path base(raw);
  CoTaskMemFree(raw);
  return base / L"Jotwell";
#else
  // Used only when it holds an absolute path; otherwise the folder falls back to
  // HOME/.local/share.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "Jotwell";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') {
    throw CloudError("unavailable",
                     "The local application-data folder is unknown: HOME is not set");
  }
  return std::filesystem::path(home) / ".local" / "share" / "Jotwell";
#endif
}

}  // namespace jw::cloud::backend
