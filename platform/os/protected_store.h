#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/protected_data.h"

namespace jw::os {

// A store file whose decrypted content is not a JSON object of the expected form.
class ProtectedStoreFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A small per-user map from texts to texts, kept whole in one file: the protected form of the
// UTF-8 bytes of a compact JSON object whose members are the entries, in the order their keys
// were first stored. Every operation loads the file anew and every change rewrites it whole.
//
// A file that cannot be decrypted, or whose content is not UTF-8 JSON holding an object, is
// deleted, and the operation that met it fails (ProtectedDataError, ProtectedStoreFormatError);
// the next one starts from an empty store. A file that cannot be read counts as empty. Members
// whose value is not a text are ignored and dropped at the next rewrite.
class ProtectedStore {
 public:
  ProtectedStore(std::filesystem::path file, std::shared_ptr<const DataProtector> protector);

  // The store of the running program: a file in the per-user data folder, protected by
  // dataProtector().
  static ProtectedStore forCurrentUser();

  std::optional<std::string> read(std::string_view key) const;
  // A present key keeps its place; a new key goes last. Creates the folder when missing and
  // replaces the file in one step, flushed to the disk, before returning; a failure of the
  // protection or of any step of the write (a flush or close included) throws and leaves the
  // file as it was.
  void write(std::string_view key, std::string_view value) const;
  // Rewrites the file only when the key was present.
  void remove(std::string_view key) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  Entries load() const;
  void save(const Entries& entries) const;
  [[noreturn]] void discardDamagedFile(std::exception_ptr failure) const;

  std::filesystem::path file_;
  std::shared_ptr<const DataProtector> protector_;
};

}  // namespace jw::os
