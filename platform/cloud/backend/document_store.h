#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cloud/backend/backend.h"
#include "platform/cloud/backend/damaged_documents.h"

namespace jw::cloud::backend {

class SqliteDatabase;

// The embedded backend's documents. Runs on the backend's thread.
class DocumentStore {
 public:
  // `reportDamage` hears once of each stored document found undecodable.
  DocumentStore(SqliteDatabase& db, std::function<void(const CloudError&)> reportDamage)
      : db_(db), damaged_(db), reportDamage_(std::move(reportDamage)) {}

  static constexpr const char* kSchema =
      "CREATE TABLE IF NOT EXISTS documents ("
      " path TEXT PRIMARY KEY, collection TEXT NOT NULL, data BLOB NOT NULL,"
      " seconds INTEGER NOT NULL, nanos INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE INDEX IF NOT EXISTS documents_by_collection ON documents (collection);";

  // Checks every write (path inside `users/<uid>/`, valid data), then applies them all in one
  // transaction at `commitTime`, or none when one fails (the failure is thrown). An update of
  // a document that cannot be decoded fails "data-loss".
  CommitResult commit(const std::string& uid, const std::vector<Write>& writes,
                      channels::Timestamp commitTime);
  // The matching documents in the query's order. One that cannot be decoded is left out, and
  // kept aside as DamagedDocuments.
  std::vector<Document> run(const std::string& uid, const Query& query);

 private:
  SqliteDatabase& db_;
  DamagedDocuments damaged_;
  std::function<void(const CloudError&)> reportDamage_;
};

}  // namespace jw::cloud::backend
