#pragma once

#include <string>
#include <vector>

namespace jw::engine::win32 {

// What an engine is made from, as a host describes it: a project folder, from which the asset
// folder, the Unicode data file and the application module follow, and the application's entry
// arguments. Relative paths are taken from the running program's folder by the engine.
struct EngineProject {
  explicit EngineProject(const std::wstring& folder)
      : assetsPath(folder + L"\\assets"),
        icuDataPath(folder + L"\\icudtl.dat"),
        appModulePath(folder + L"\\app.so") {}

  std::wstring assetsPath;
  std::wstring icuDataPath;
  std::wstring appModulePath;
  // Empty: the module's default entry.
  std::string entryPoint;
  // UTF-8 texts.
  std::vector<std::string> entryArguments;
};

}  // namespace jw::engine::win32
