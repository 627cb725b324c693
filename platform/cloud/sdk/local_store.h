#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/backend/backend.h"
#include "platform/cloud/backend/damaged_documents.h"

namespace jw::cloud::backend {
class SqliteDatabase;
class SqliteStatement;
}  // namespace jw::cloud::backend

namespace jw::cloud::sdk {

// A batch of this client's writes that the backend has not acknowledged yet.
struct PendingBatch {
  std::int64_t id = 0;
  std::string uid;
  channels::Timestamp localTime;
  backend::SharedWrites writes;  // never empty
};

// A document as the backend last reported it.
struct RemoteDocument {
  std::string path;
  channels::Map data;
  channels::Timestamp updateTime;
};

// The SDK's SQLite store: the backend's documents as last seen (the offline cache) and the
// queue of pending batches. One thread only. Every change is one transaction, in WAL mode with
// synchronous=NORMAL: a committed batch survives the process being killed at any moment; only
// a power loss can take the last moments' batches (full syncing would cost a disk flush, several
// milliseconds, before every write could show). Stored records that cannot be decoded are kept
// aside in the file, never dropped, and `reportDamage` hears once of each.
class LocalStore {
 public:
  // An empty file keeps everything in memory. A corrupt file is moved aside and re-created.
  LocalStore(const std::filesystem::path& file,
             std::function<void(const backend::CloudError&)> reportDamage);
  ~LocalStore();
  LocalStore(LocalStore&&) noexcept;

  // Stores the batch durably and gives it its id (ids grow with every batch).
  std::int64_t addBatch(const std::string& uid, channels::Timestamp localTime,
                        const std::vector<backend::Write>& writes);
  // The pending batches, oldest first. One that cannot be decoded moves to a quarantine table
  // of its own: it is neither sent nor shown.
  std::vector<PendingBatch> loadBatches();
  // Drops the batch and stores what the backend reported of its documents, in one transaction.
  void acknowledge(std::int64_t batchId, const std::vector<backend::DocumentChange>& changes);
  void dropBatch(std::int64_t batchId);

  // Stores backend state; older than what is cached (by update time) is ignored.
  void applyRemote(const std::vector<backend::DocumentChange>& changes);
  // The cached document; throws CloudError("data-loss") when it cannot be decoded.
  std::optional<RemoteDocument> readRemote(const std::string& path);
  // The cached documents of the collection, leaving out those that cannot be decoded (the
  // backend's next answer replaces them).
  std::vector<RemoteDocument> readCollection(const std::string& collectionPath);
  // The update time of each cached document of the collection that can be read, by path;
  // reads no document.
  std::map<std::string, channels::Timestamp> versionsIn(const std::string& collectionPath);
  // Marks every cached document of the collection as just used.
  void touchCollection(const std::string& collectionPath);

  // Bytes of cached documents. evict() removes the least recently used documents, never those
  // in `pending` or `keep`, until the documents outside `pending` take at most `limit` bytes.
  std::int64_t cachedBytes() const noexcept { return cachedBytes_; }
  void evict(std::int64_t limit, const std::set<std::string>& pending,
             const std::set<std::string>& keep);

 private:
  void applyOne(const backend::DocumentChange& change);
  void quarantineBatch(std::int64_t batchId);
  void noteDamage(const std::string& path, std::span<const std::uint8_t> bytes);
  // The statement in `slot`, prepared on first use and reset for the next.
  backend::SqliteStatement& statement(std::unique_ptr<backend::SqliteStatement>& slot,
                                      const char* sql);

  std::unique_ptr<backend::SqliteDatabase> db_;
  std::function<void(const backend::CloudError&)> reportDamage_;
  std::unique_ptr<backend::DamagedDocuments> damaged_;
  std::set<std::string> unreadable_;  // met undecodable since the start, until stored anew
  std::unique_ptr<backend::SqliteStatement> insertBatch_, dropBatch_, lastBatchId_, readVersion_,
      storeRemote_, eraseRemote_, readRemote_, readCollection_, readVersions_, touch_;
  std::int64_t cachedBytes_ = 0;
  std::int64_t useCounter_ = 0;
};

}  // namespace jw::cloud::sdk
