#include "platform/os/preferences_store.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <span>

#include "platform/os/atomic_file.h"
#include "platform/os/user_data_folder.h"

namespace jw::os {
namespace {
using Json = nlohmann::ordered_json;

constexpr std::string_view kFileName = "preferences.json";

std::shared_ptr<PreferencesStore>& loadedStore() {
  static std::shared_ptr<PreferencesStore> store;
  return store;
}

// What the file holds: its JSON object, or an empty one for a missing or empty file and for JSON
// that is no object.
Json readObject(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return Json::object();
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) {
    return Json::object();
  }
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {  // a parse error, or a number out of range
    throw PreferencesFormatError(std::string("The preferences file is not valid JSON: ") +
                                 e.what());
  }
  return json.is_object() ? json : Json::object();
}
}  // namespace

struct PreferencesStore::Members {
  Json object = Json::object();
};

PreferencesStore::PreferencesStore() : members_(std::make_unique<Members>()) {}

PreferencesStore::~PreferencesStore() = default;

PreferencesStore::PreferencesStore(std::filesystem::path file)
    : file_(std::move(file)), members_(std::make_unique<Members>()) {
  members_->object = readObject(*file_);
}

async::Future<std::shared_ptr<PreferencesStore>> PreferencesStore::instance() {
  auto& store = loadedStore();
  if (!store) {
    std::optional<std::filesystem::path> folder;
    try {
      folder = userDataFolder();
    } catch (...) {
      // No folder: nothing can be read or written, and writing is quietly skipped.
    }
    store = folder ? std::make_shared<PreferencesStore>(*folder / kFileName)
                   : std::shared_ptr<PreferencesStore>(new PreferencesStore());
  }
  co_return store;
}

void PreferencesStore::resetInstance() {
  loadedStore().reset();
}

std::optional<std::string> PreferencesStore::getString(std::string_view key) const {
  const auto found = members_->object.find(std::string(kPrefix) + std::string(key));
  if (found == members_->object.end()) {
    return std::nullopt;
  }
  if (!found->is_string()) {
    throw PreferencesFormatError("The preference \"" + std::string(key) + "\" is not a text");
  }
  return found->get<std::string>();
}

async::Future<bool> PreferencesStore::setString(std::string key, std::string value) {
  members_->object[std::string(kPrefix) + key] = std::move(value);
  if (!file_) {
    co_return false;
  }
  try {
    const std::string text = members_->object.dump();
    replaceFileAtomically(
        *file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (...) {
    co_return false;  // the value holds for the run; the file keeps the previous one
  }
  co_return true;
}

}  // namespace jw::os
