/*
 * Converts a folder to and from its stored document's field map; a missing or null field reads as
 * an empty name, the default colour or now()'s time.
 */
#include "models/folder.h"

#include <utility>

#include "models/clock.h"
#include "models/document_fields.h"

namespace jotwell {

Folder Folder::fromFirestore(std::string id, const jw::channels::Map& data) {
  const DocumentFields fields(data);
  Folder folder;
  folder.id = std::move(id);
  folder.name = fields.text("name").value_or("");
  folder.color = fields.text("color").value_or(std::string(kDefaultFolderColor));
  folder.createdAt = fields.dateTime("createdAt").value_or(now());
  return folder;
}

jw::channels::Map Folder::toFirestore() const {
  return jw::channels::Map{
      {"name", name}, {"color", color}, {"createdAt", createdAt.toTimestamp()}};
}

}  // namespace jotwell
