#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "models/date_time.h"
#include "platform/engine/channels/value.h"

namespace jotwell {

// The colour every folder is created with; it is kept as text and never parsed.
inline constexpr std::string_view kDefaultFolderColor = "#3F51B5";

struct Folder {
  std::string id;  // the document's id, never stored as a field
  std::string name;
  std::string color{kDefaultFolderColor};
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0);

  // Fails with a DocumentFieldError naming the first field of another kind than it asks for.
  static Folder fromFirestore(std::string id, const jw::channels::Map& data);
  // "name", "color", "createdAt". Throws std::out_of_range for a date-time a timestamp cannot
  // hold.
  jw::channels::Map toFirestore() const;

  bool operator==(const Folder&) const = default;
};

// The lists that streams, providers and screens hand on: shared, never changed.
using FolderList = std::shared_ptr<const std::vector<Folder>>;

}  // namespace jotwell
