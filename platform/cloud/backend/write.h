#pragma once

#include <string>

#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

// One mutation of a commit. `set` replaces the whole document (keys not in `data` are gone);
// `update` changes only the named top-level keys of an existing document (a missing document
// fails the commit with "not-found"); `remove` deletes the document (a missing one is no error).
// A ServerTimestamp value anywhere in `data` is replaced by the commit's server time.
struct Write {
  enum class Kind { set, update, remove };
  Kind kind = Kind::set;
  std::string path;
  channels::Map data;

  bool operator==(const Write&) const = default;
};

}  // namespace jw::cloud::backend
