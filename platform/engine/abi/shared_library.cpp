/*
 * Loads a module and finds its exports, through LoadLibraryExW and GetProcAddress on Windows and
 * through dlopen and dlsym elsewhere. open() first checks that the path names a regular file, so a
 * missing module and one the system refuses give different ModuleError messages. Only one object
 * holds a given handle: a move passes it on and nulls the source, and close() unloads it at most
 * once.
 */
#include "platform/engine/abi/shared_library.h"

#include <utility>

#include "platform/engine/abi/module_error.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#endif

namespace jw::engine {
namespace {

#if defined(_WIN32)

// Converts in two calls, the first only measuring. Invalid UTF-8 yields an empty string, which
// open() reports as module not found.
std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

// With an absolute path, LOAD_WITH_ALTERED_SEARCH_PATH finds the module's own dependencies in
// its folder rather than beside the program.
std::wstring absolutePath(const std::wstring& path) {
  // The first call's length includes the terminating null and the second's result excludes it, so
  // the resize drops that null.
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) {
    return {};
  }
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  full.resize(written);
  return full;
}

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

#else

// stat follows symbolic links, so a link to a regular file counts as a file and a directory does
// not.
bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

#endif

}  // namespace

SharedLibrary SharedLibrary::open(const std::string& path) {
#if defined(_WIN32)
  const std::wstring wide = widen(path);
  const std::wstring full = wide.empty() ? std::wstring() : absolutePath(wide);
  if (full.empty() || !isFile(full)) {
    throw ModuleError("module not found: " + path);
  }
  HMODULE handle = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (handle == nullptr) {
    throw ModuleError("module could not be loaded: " + path + ": error " +
                      std::to_string(GetLastError()));
  }
  return SharedLibrary(reinterpret_cast<void*>(handle));
#else
  if (!isFile(path)) {
    throw ModuleError("module not found: " + path);
  }
  // RTLD_NOW resolves the library's symbols at load time, so an unresolved dependency fails here
  // and not at a later call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror may return null, so a fallback reason keeps the message complete.
    const char* reason = dlerror();
    throw ModuleError("module could not be loaded: " + path + ": " +
                      (reason != nullptr ? reason : "unknown reason"));
  }
  return SharedLibrary(handle);
#endif
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

// Self-assignment is skipped, because close() would otherwise unload the library being kept.
SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

SharedLibrary::~SharedLibrary() {
  close();
}

void SharedLibrary::close() noexcept {
  if (handle_ == nullptr) {
    return;
  }
#if defined(_WIN32)
  FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
  handle_ = nullptr;
}

SharedLibrary::Symbol SharedLibrary::symbol(const std::string& name) const {
#if defined(_WIN32)
  const FARPROC found = GetProcAddress(reinterpret_cast<HMODULE>(handle_), name.c_str());
#else
  void* const found = dlsym(handle_, name.c_str());
#endif
  if (found == nullptr) {
    throw ModuleError("entry not found: " + name);
  }
  return reinterpret_cast<Symbol>(found);
}

}  // namespace jw::engine
