/*
 * Runs ProtectedStore as read-modify-write over one encrypted file. load() reads the bytes,
 * decrypts them and keeps the text members of the JSON object in file order, while save()
 * serialises, encrypts and atomically replaces the file. read(), write() and remove() each start
 * with load(), so nothing is cached between calls, and damage met while loading deletes the file
 * before the error propagates.
 */
#include "platform/os/protected_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/os/atomic_file.h"
#include "platform/os/user_data_folder.h"

namespace jw::os {
namespace {
using Json = nlohmann::ordered_json;

constexpr std::string_view kFileName = "credentials.dat";

// Returns none when the file cannot be opened or a read error leaves the stream bad; load() treats
// both as an empty store.
std::optional<Bytes> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes;
}
}  // namespace

ProtectedStore::ProtectedStore(std::filesystem::path file,
                               std::shared_ptr<const DataProtector> protector)
    : file_(std::move(file)), protector_(std::move(protector)) {}

ProtectedStore ProtectedStore::forCurrentUser() {
  return ProtectedStore(userDataFolder() / kFileName, dataProtector());
}

// Removal errors are swallowed so that the caller sees the original failure, not a filesystem
// error.
void ProtectedStore::discardDamagedFile(std::exception_ptr failure) const {
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
  std::rethrow_exception(failure);
}

ProtectedStore::Entries ProtectedStore::load() const {
  std::error_code error;
  // With an error_code, exists() also returns false on error, so an unreachable file reads as an
  // empty store.
  if (!std::filesystem::exists(file_, error)) {
    return {};
  }
  const std::optional<Bytes> blob = readFile(file_);
  if (!blob) {
    return {};
  }
  Bytes plain;
  try {
    // Only ProtectedDataError counts as damage; any other exception from the protector passes
    // through and leaves the file in place.
    plain = protector_->unprotect(*blob);
  } catch (const ProtectedDataError&) {
    discardDamagedFile(std::current_exception());
  }
  Json json;
  try {
    // The parser accepts strict UTF-8 only.
    json = Json::parse(plain.begin(), plain.end());
  } catch (const Json::exception& e) {  // a parse error, or a number out of range
    discardDamagedFile(std::make_exception_ptr(
        ProtectedStoreFormatError(std::string("The store is not valid JSON: ") + e.what())));
  }
  // Valid JSON of another kind, such as an array or a lone string, is also treated as damage.
  if (!json.is_object()) {
    discardDamagedFile(
        std::make_exception_ptr(ProtectedStoreFormatError("JSON is not an object.")));
  }
  Entries entries;
  // ordered_json iterates in file order, so entries keep their stored order; non-text members are
  // skipped here and so vanish at the next save().
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      entries.emplace_back(key, value.get<std::string>());
    }
  }
  return entries;
}

void ProtectedStore::save(const Entries& entries) const {
  Json json = Json::object();
  for (const auto& [key, value] : entries) {
    json[key] = value;
  }
  const std::string text = json.dump();
  const Bytes blob = protector_->protect(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // The folder is created first because replaceFileAtomically needs it to exist; a failure here
  // throws before anything is written.
  std::filesystem::create_directories(file_.parent_path());
  replaceFileAtomically(file_, blob);
}

std::optional<std::string> ProtectedStore::read(std::string_view key) const {
  for (auto& [name, value] : load()) {
    if (name == key) {
      return std::move(value);
    }
  }
  return std::nullopt;
}

void ProtectedStore::write(std::string_view key, std::string_view value) const {
  Entries entries = load();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (found != entries.end()) {
    found->second = value;
  } else {
    entries.emplace_back(key, value);
  }
  save(entries);
}

void ProtectedStore::remove(std::string_view key) const {
  Entries entries = load();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (found == entries.end()) {
    return;
  }
  entries.erase(found);
  save(entries);
}

}  // namespace jw::os
