#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jw::engine {

// The toolkit's asset folder. Names are relative paths with '/' between folders; a name can
// never reach outside the folder. A default-made folder holds nothing.
class AssetFolder {
 public:
  AssetFolder() = default;
  explicit AssetFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }

  // The UTF-8 path of the named file, or none when there is no such file. Throws
  // std::invalid_argument for an empty or absolute name or one with a ".." segment.
  std::optional<std::string> find(std::string_view name) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace jw::engine
