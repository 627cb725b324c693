/*
 * Builds the shared, read-only text resources from a data folder: its font collection and the
 * Unicode tables in icudtl.dat.
 */
#include "platform/engine/text/text_resources.h"

namespace jw::text {

std::shared_ptr<const TextResources> TextResources::load(const std::filesystem::path& dataFolder) {
  // If either load throws, no resources are made.
  return std::make_shared<const TextResources>(TextResources{
      FontCollection::load(dataFolder), UnicodeData::load(dataFolder / "icudtl.dat")});
}

}  // namespace jw::text
