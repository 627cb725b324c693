#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The writes of one commit, shared and never changed: the client keeps them to show until the
// backend answers, while the backend reads them, so a large document is not copied to be sent.
using SharedWrites = std::shared_ptr<const std::vector<Write>>;

inline SharedWrites share(std::vector<Write> writes) {
  return std::make_shared<const std::vector<Write>>(std::move(writes));
}

}  // namespace jw::cloud::backend
