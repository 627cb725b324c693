#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/text/font_collection.h"
#include "platform/engine/text/unicode_data.h"

namespace jw::text {

// What laying out text needs from the data folder, loaded once and shared by every paragraph.
struct TextResources {
  FontCollection fonts;
  UnicodeData unicode;

  // Reads <dataFolder>/icudtl.dat and the fonts of <dataFolder>/assets/fonts; throws
  // std::runtime_error naming the file that is missing or malformed.
  static std::shared_ptr<const TextResources> load(const std::filesystem::path& dataFolder);
};

}  // namespace jw::text
