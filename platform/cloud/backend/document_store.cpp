/*
 * Stores documents as encoded blobs in one SQLite table keyed by path, with the parent collection
 * in its own column so that a query reads only that collection's rows. commit checks every write
 * first, then inside one transaction reads the prior document where an update needs it, applies
 * the write through applyWrite, and either upserts the result or deletes the row. run decodes,
 * filters and sorts in memory, and rows that fail to decode are set aside through damaged_ rather
 * than failing the query.
 */
#include "platform/cloud/backend/document_store.h"

#include <algorithm>
#include <optional>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/document_codec.h"
#include "platform/cloud/backend/document_rules.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/sqlite_db.h"
#include "platform/cloud/backend/value_order.h"

namespace jw::cloud::backend {

CommitResult DocumentStore::commit(const std::string& uid, const std::vector<Write>& writes,
                                   channels::Timestamp commitTime) {
  // All writes are checked before the transaction opens, so one invalid write or one path outside
  // the user's folder throws with nothing read or written.
  for (const auto& write : writes) {
    validateWrite(write);
    requireInsideUser(write.path, uid);
  }
  CommitResult result{commitTime, {}};
  SqliteDatabase::Transaction transaction(db_);
  auto read = db_.prepare("SELECT data FROM documents WHERE path = ?1");
  auto store = db_.prepare(
      "INSERT INTO documents (path, collection, data, seconds, nanos) VALUES (?1, ?2, ?3, ?4, ?5)"
      " ON CONFLICT (path) DO UPDATE SET data = excluded.data, seconds = excluded.seconds,"
      " nanos = excluded.nanos");
  auto erase = db_.prepare("DELETE FROM documents WHERE path = ?1");
  // Reads run on the same connection inside the open transaction, so a later update of a path
  // written earlier in this commit builds on that earlier result.
  for (const auto& write : writes) {
    std::optional<channels::Map> before;
    if (write.kind == Write::Kind::update) {  // a set or delete does not depend on what was there
      read.bind(1, write.path);
      if (read.step()) {
        before = decodeDocument(read.blob(0));
      }
      // Resetting lets the statement be bound and stepped again for the next write.
      read.reset();
    }
    auto after = applyWrite(before, write, commitTime);
    if (after) {
      const auto bytes = encodeDocument(*after);
      if (bytes.size() > kMaxDocumentBytes) {  // an update can grow a document past the limit
        throw CloudError("invalid-argument",
                         "The document \"" + write.path + "\" would be larger than 1 MiB");
      }
      // collection holds parentOf(path), the column run selects on; seconds and nanos keep the
      // commit time that run returns with each document.
      store.bind(1, write.path)
          .bind(2, parentOf(write.path))
          .bind(3, bytes)
          .bind(4, commitTime.seconds)
          .bind(5, std::int64_t{commitTime.nanoseconds});
      store.run();
    } else {
      erase.bind(1, write.path);
      erase.run();
    }
    // A delete is reported with no data, since after is none.
    result.documents.push_back(DocumentChange{write.path, std::move(after), commitTime});
  }
  transaction.commit();
  return result;
}

std::vector<Document> DocumentStore::run(const std::string& uid, const Query& query) {
  validateCollectionPath(query.collectionPath);
  requireInsideUser(query.collectionPath, uid);
  std::vector<Document> documents;
  auto select =
      db_.prepare("SELECT path, data, seconds, nanos FROM documents WHERE collection = ?1");
  select.bind(1, query.collectionPath);
  while (select.step()) {
    Document document{
        select.text(0),
        {},
        channels::Timestamp{select.integer(2), static_cast<std::int32_t>(select.integer(3))}};
    try {
      document.data = decodeDocument(select.blob(1));
    } catch (const CloudError&) {
      // Damage is reported only when keepOnce returns true and a callback was given; in every case
      // the row is skipped.
      if (damaged_.keepOnce(document.path, select.blob(1)) && reportDamage_) {
        reportDamage_(CloudError("data-loss", "The stored document \"" + document.path +
                                                  "\" cannot be read; it is left out of queries"));
      }
      continue;
    }
    if (queryMatches(query, document.data)) {
      documents.push_back(std::move(document));
    }
  }
  // Sorting happens only after filtering, in memory, by the query's own order.
  std::sort(documents.begin(), documents.end(), [&](const Document& a, const Document& b) {
    return queryLess(query, a.path, a.data, b.path, b.data);
  });
  return documents;
}

}  // namespace jw::cloud::backend
