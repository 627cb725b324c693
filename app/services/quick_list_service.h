#pragma once

#include <string>
#include <vector>

#include "models/quick_item.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/cloud/client/cloud_database.h"

namespace jotwell {

// Reads and writes the items of one quick list (users/<uid>/<kind's collection>/<generated
// id>). The user is looked up on every call. Without one, stream and delete_ throw
// jw::async::StateError("Not signed in") at the call; setDone and add (of a text that is not
// blank) fail their result with it and write nothing. Failures of the database client reach
// the caller.
class QuickListService {
 public:
  QuickListService(QuickListKind kind, jw::cloud::CloudDatabase& db) : kind_(kind), db_(&db) {}

  QuickListKind kind() const { return kind_; }

  // The items, oldest first, at every change; a snapshot holding a document that cannot be read
  // is an error event, and the stream goes on.
  jw::async::Stream<std::vector<QuickItem>> stream() const;
  // Adds the trimmed text as a new item that is not done; a blank text adds nothing.
  jw::async::Future<void> add(std::string text) const;
  jw::async::Future<void> setDone(std::string id, bool done) const;
  jw::async::Future<void> delete_(std::string id) const;

 private:
  jw::cloud::CollectionReference _col() const;

  QuickListKind kind_;
  jw::cloud::CloudDatabase* db_;
};

}  // namespace jotwell
