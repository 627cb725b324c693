#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace jw::cloud::backend {

class SqliteDatabase;

// Copies of stored documents that could not be decoded, kept in their database for inspection
// (the damaged row itself stays where it is). Runs on the thread of its database.
class DamagedDocuments {
 public:
  explicit DamagedDocuments(SqliteDatabase& db) : db_(db) {}

  static constexpr const char* kSchema =
      "CREATE TABLE IF NOT EXISTS damaged_documents ("
      " path TEXT PRIMARY KEY, data BLOB NOT NULL, found_seconds INTEGER NOT NULL)"
      " WITHOUT ROWID;";

  // Keeps a copy of `bytes`, the undecodable content of the document at `path`. True the first
  // time these bytes are kept for that path, so that each damage is reported once; also true
  // when the copy cannot be stored (better reported twice than never).
  bool keepOnce(const std::string& path, std::span<const std::uint8_t> bytes);

 private:
  SqliteDatabase& db_;
};

}  // namespace jw::cloud::backend
