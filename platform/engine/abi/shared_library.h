#pragma once

#include <string>

namespace jw::engine {

// A loaded shared library (a DLL on Windows), unloaded when the object goes.
class SharedLibrary {
 public:
  using Symbol = void (*)();

  // Loads the library at a UTF-8 path; a relative path is taken from the current folder.
  // Throws ModuleError: "module not found: <path>" when there is no such file, "module could not
  // be loaded: <path>: <reason>" when the system refuses it.
  static SharedLibrary open(const std::string& path);

  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  ~SharedLibrary();

  // The exported function of that name; throws ModuleError "entry not found: <name>".
  Symbol symbol(const std::string& name) const;

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void close() noexcept;

  void* handle_ = nullptr;
};

}  // namespace jw::engine
