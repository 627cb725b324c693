#pragma once

#include <string>
#include <vector>

#include "platform/cloud/backend/backend.h"

namespace jw::cloud::backend {

class SqliteDatabase;

// The embedded backend's documents. Runs on the backend's thread.
class DocumentStore {
 public:
  explicit DocumentStore(SqliteDatabase& db) : db_(db) {}

  static constexpr const char* kSchema =
      "CREATE TABLE IF NOT EXISTS documents ("
      " path TEXT PRIMARY KEY, collection TEXT NOT NULL, data BLOB NOT NULL,"
      " seconds INTEGER NOT NULL, nanos INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE INDEX IF NOT EXISTS documents_by_collection ON documents (collection);";

  // Checks every write (path inside `users/<uid>/`, valid data), then applies them all in one
  // transaction at `commitTime`, or none when one fails (the failure is thrown).
  CommitResult commit(const std::string& uid, const std::vector<Write>& writes,
                      channels::Timestamp commitTime);
  std::vector<Document> run(const std::string& uid, const Query& query);

 private:
  SqliteDatabase& db_;
};

}  // namespace jw::cloud::backend
