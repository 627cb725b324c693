#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/async/future.h"

namespace jw::os {

// A preferences file that is not JSON text, or a stored preference that is not a text.
class PreferencesFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user's preferences: texts under keys, kept as members of one compact JSON object in one
// file, each member's name the key behind kPrefix. Members without the prefix are kept as they
// are. The file is read once, when the store is loaded; reads are served from memory and every
// write rewrites the whole file in one step (atomic_file.h). A file that is not JSON text fails
// the load and is never touched; a missing or empty file, or JSON that is not an object, holds no
// preferences. On the event loop only.
class PreferencesStore {
 public:
  static constexpr std::string_view kPrefix = "jotwell.";

  // Reads `file` now. Throws PreferencesFormatError when it is not JSON text.
  explicit PreferencesStore(std::filesystem::path file);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // The running program's store, "preferences.json" in the per-user data folder, loaded at the
  // first call and then the same one for the run. A failed load fails this call, and the next
  // call tries again. A folder that cannot be determined gives a store that holds nothing and
  // cannot write.
  static async::Future<std::shared_ptr<PreferencesStore>> instance();
  // Forgets the running program's store, so that the next instance() loads it afresh.
  static void resetInstance();

  // The text stored under `key`, or none. Throws PreferencesFormatError when the member holds
  // something other than a text.
  std::optional<std::string> getString(std::string_view key) const;
  // Stores the text in memory at once, then rewrites the file; completes with whether the file
  // was written (a failure is not raised).
  async::Future<bool> setString(std::string key, std::string value);

  const std::optional<std::filesystem::path>& file() const { return file_; }

 private:
  struct Members;
  PreferencesStore();  // no file: holds nothing, writes nothing

  std::optional<std::filesystem::path> file_;
  std::unique_ptr<Members> members_;
};

}  // namespace jw::os
