/*
 * Caches documents from the service and queues batches of local writes in one SQLite database.
 * Remote changes go through applyOne, which keeps the newer version and maintains two counters:
 * cachedBytes_, a sum of each row's size, and useCounter_, a recency stamp. Evict uses them to
 * drop least-recently-used documents beyond a byte limit. Batches are stored as encoded blobs
 * whose ids follow posting order; each is removed on acknowledgement together with the changes
 * that confirm it, or moved to a quarantine table when it cannot be decoded. Cached documents that
 * cannot be decoded are reported through reportDamage_ and hidden from versionsIn.
 */
#include "platform/cloud/sdk/local_store.h"

#include <ctime>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/document_codec.h"
#include "platform/cloud/backend/parallel_for.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/sqlite_db.h"

namespace jw::cloud::sdk {
namespace {

using backend::CloudError;
using backend::SqliteDatabase;

// last_used holds useCounter_ values, not times. AUTOINCREMENT keeps batch ids from being reused,
// so they stay in posting order, and quarantined rows keep their pending id.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS remote_documents ("
    " path TEXT PRIMARY KEY, collection TEXT NOT NULL, data BLOB NOT NULL,"
    " seconds INTEGER NOT NULL, nanos INTEGER NOT NULL, size INTEGER NOT NULL,"
    " last_used INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS remote_by_collection ON remote_documents (collection);"
    "CREATE INDEX IF NOT EXISTS remote_by_use ON remote_documents (last_used);"
    "CREATE TABLE IF NOT EXISTS pending_batches ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL, seconds INTEGER NOT NULL,"
    " nanos INTEGER NOT NULL, writes BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS quarantined_batches ("
    " id INTEGER PRIMARY KEY, uid TEXT NOT NULL, seconds INTEGER NOT NULL,"
    " nanos INTEGER NOT NULL, writes BLOB NOT NULL, found_seconds INTEGER NOT NULL);";

// A batch as stored: the count, then per write its kind, its path and its encoded document.
void putLength(std::vector<std::uint8_t>& out, std::uint64_t n) {
  // Seven bits per byte, lowest first, with the high bit meaning more bytes follow: 300 becomes
  // 0xAC, 0x02.
  while (n >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(n));
}

// Room for the pages of tens of thousands of cached documents, so that the opening's check
// leaves them in memory for the first queries; taken only as the file needs it.
constexpr std::int64_t kPageCacheKiB = 32 * 1024;

// The documents of a collection lie together in the order of the table's key, between the
// collection's path followed by '/' and by the next character, '0'. The statements that read a
// collection scan that range of the table (the "+" keeps the collection index out of it), instead
// of looking every document up from the index.
void bindCollection(backend::SqliteStatement& statement, const std::string& collectionPath) {
  // For "users" the range is ("users/", "users0"); deeper paths also fall in it, and the
  // collection test keeps only the rows whose stored collection is this one.
  statement.bind(1, collectionPath).bind(2, collectionPath + "/").bind(3, collectionPath + "0");
}

std::vector<std::uint8_t> encodeWrites(const std::vector<backend::Write>& writes) {
  std::vector<std::uint8_t> out;
  putLength(out, writes.size());
  for (const auto& write : writes) {
    // The kind fits in one byte; BatchReader rejects any value above remove.
    out.push_back(static_cast<std::uint8_t>(write.kind));
    putLength(out, write.path.size());
    out.insert(out.end(), write.path.begin(), write.path.end());
    const auto document = backend::encodeDocument(write.data);
    putLength(out, document.size());
    out.insert(out.end(), document.begin(), document.end());
  }
  return out;
}

// Decodes the layout of encodeWrites and throws a data-loss CloudError on any truncation,
// out-of-range kind, oversized length or trailing byte, so loadBatches can quarantine the batch
// instead of using part of it.
class BatchReader {
 public:
  explicit BatchReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::vector<backend::Write> writes() {
    const std::size_t count = length();
    std::vector<backend::Write> result;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t kind = take(1)[0];
      if (kind > static_cast<std::uint8_t>(backend::Write::Kind::remove)) {
        fail();
      }
      const auto path = take(length());
      const auto document = take(length());
      result.push_back(backend::Write{static_cast<backend::Write::Kind>(kind),
                                      std::string(path.begin(), path.end()),
                                      backend::decodeDocument(document)});
    }
    // Trailing bytes mean the count or a length was wrong.
    if (pos_ != bytes_.size()) {
      fail();
    }
    return result;
  }

 private:
  std::size_t length() {
    std::uint64_t n = 0;
    // A length takes at most ten bytes (shifts 0 to 63); a longer run fails.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = take(1)[0];
      n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) {
        // No valid length can exceed the whole blob, so a larger one fails here before take or a
        // vector acts on it.
        if (n > bytes_.size()) {
          fail();
        }
        return static_cast<std::size_t>(n);
      }
    }
    fail();
  }
  std::span<const std::uint8_t> take(std::size_t n) {
    // Compared against the remaining count so that pos_ + n cannot overflow.
    if (n > bytes_.size() - pos_) {
      fail();
    }
    const auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  [[noreturn]] static void fail() { throw CloudError("data-loss", "A pending batch is malformed"); }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

std::vector<backend::Write> decodeWrites(std::span<const std::uint8_t> bytes) {
  return BatchReader(bytes).writes();
}

}  // namespace

LocalStore::LocalStore(const std::filesystem::path& file,
                       std::function<void(const CloudError&)> reportDamage)
    : reportDamage_(std::move(reportDamage)) {
  // An empty path skips directory creation and is passed on to openOrRecreate unchanged.
  if (!file.empty()) {
    std::filesystem::create_directories(file.parent_path());
  }
  db_ = backend::openOrRecreate(file, std::string(kSchema) + backend::DamagedDocuments::kSchema,
                                backend::Durability::normal, kPageCacheKiB);
  damaged_ = std::make_unique<backend::DamagedDocuments>(*db_);
  // The counters are rebuilt from the table. The byte total comes from the stored sizes, and
  // useCounter_ from the largest stamp, so new uses rank after every stored one; COALESCE gives 0
  // for an empty table.
  auto totals = db_->prepare(
      "SELECT COALESCE(SUM(size), 0), COALESCE(MAX(last_used), 0) FROM remote_documents");
  totals.step();
  cachedBytes_ = totals.integer(0);
  useCounter_ = totals.integer(1);
}

LocalStore::~LocalStore() = default;
LocalStore::LocalStore(LocalStore&&) noexcept = default;

backend::SqliteStatement& LocalStore::statement(std::unique_ptr<backend::SqliteStatement>& slot,
                                                const char* sql) {
  // Each slot is prepared on first use and then kept; it is reset before every return, so a
  // statement that an earlier call left mid-scan starts afresh.
  if (!slot) {
    slot = db_->prepareKept(sql);
  }
  slot->reset();
  return *slot;
}

std::int64_t LocalStore::addBatch(const std::string& uid, channels::Timestamp localTime,
                                  const std::vector<backend::Write>& writes) {
  auto& insert = statement(
      insertBatch_,
      "INSERT INTO pending_batches (uid, seconds, nanos, writes) VALUES (?1, ?2, ?3, ?4)");
  insert.bind(1, uid)
      .bind(2, localTime.seconds)
      .bind(3, std::int64_t{localTime.nanoseconds})
      .bind(4, encodeWrites(writes));
  insert.run();
  // Read on the same connection right after the insert, so it yields the new batch's id.
  auto& id = statement(lastBatchId_, "SELECT last_insert_rowid()");
  id.step();
  const std::int64_t batchId = id.integer(0);
  id.reset();
  return batchId;
}

std::vector<PendingBatch> LocalStore::loadBatches() {
  std::vector<PendingBatch> batches;
  // Damaged ids are collected here and quarantined only after the select's scope ends, so no rows
  // are deleted while it is still reading.
  std::vector<std::int64_t> damaged;
  {
    auto select =
        db_->prepare("SELECT id, uid, seconds, nanos, writes FROM pending_batches ORDER BY id");
    while (select.step()) {
      PendingBatch batch{
          select.integer(0),
          select.text(1),
          channels::Timestamp{select.integer(2), static_cast<std::int32_t>(select.integer(3))},
          {}};
      try {
        batch.writes =
            std::make_shared<const std::vector<backend::Write>>(decodeWrites(select.blob(4)));
      } catch (const CloudError&) {
        damaged.push_back(batch.id);
        continue;
      }
      batches.push_back(std::move(batch));
    }
  }
  for (const auto id : damaged) {
    quarantineBatch(id);
  }
  return batches;
}

void LocalStore::quarantineBatch(std::int64_t batchId) {
  try {
    // The copy and the delete commit together; if either fails, the batch stays pending.
    SqliteDatabase::Transaction transaction(*db_);
    auto keep = db_->prepare(
        "INSERT OR REPLACE INTO quarantined_batches (id, uid, seconds, nanos, writes, "
        "found_seconds)"
        " SELECT id, uid, seconds, nanos, writes, ?2 FROM pending_batches WHERE id = ?1");
    // found_seconds is the wall-clock time from std::time.
    keep.bind(1, batchId).bind(2, static_cast<std::int64_t>(std::time(nullptr)));
    keep.run();
    auto drop = db_->prepare("DELETE FROM pending_batches WHERE id = ?1");
    drop.bind(1, batchId);
    drop.run();
    transaction.commit();
  } catch (const CloudError&) {
    // Left where it is, and met (and reported) again at the next start.
  }
  // Reported even when the move failed.
  if (reportDamage_) {
    reportDamage_(CloudError("data-loss",
                             "A batch of writes waiting to be sent cannot be read;"
                             " it was set aside and will not be sent"));
  }
}

void LocalStore::noteDamage(const std::string& path, std::span<const std::uint8_t> bytes) {
  // unreadable_ keeps the path out of versionsIn until a new change for it is applied; the report
  // goes out only when keepOnce returns true.
  unreadable_.insert(path);
  if (damaged_->keepOnce(path, bytes) && reportDamage_) {
    reportDamage_(CloudError(
        "data-loss", "The cached document \"" + path + "\" cannot be read; it was set aside"));
  }
}

void LocalStore::acknowledge(std::int64_t batchId,
                             const std::vector<backend::DocumentChange>& changes) {
  // The confirmed changes and the batch's removal commit together, so the cache never lacks what
  // the dropped batch wrote.
  SqliteDatabase::Transaction transaction(*db_);
  for (const auto& change : changes) {
    applyOne(change);
  }
  auto& drop = statement(dropBatch_, "DELETE FROM pending_batches WHERE id = ?1");
  drop.bind(1, batchId);
  drop.run();
  transaction.commit();
}

void LocalStore::dropBatch(std::int64_t batchId) {
  // Shares the kept statement with acknowledge, but runs without a transaction and leaves the
  // cache unchanged.
  auto& drop = statement(dropBatch_, "DELETE FROM pending_batches WHERE id = ?1");
  drop.bind(1, batchId);
  drop.run();
}

void LocalStore::applyRemote(const std::vector<backend::DocumentChange>& changes) {
  if (changes.empty()) {
    return;
  }
  SqliteDatabase::Transaction transaction(*db_);
  for (const auto& change : changes) {
    applyOne(change);
  }
  transaction.commit();
}

void LocalStore::applyOne(const backend::DocumentChange& change) {
  auto& current =
      statement(readVersion_, "SELECT seconds, nanos, size FROM remote_documents WHERE path = ?1");
  current.bind(1, change.path);
  std::int64_t oldSize = 0;
  // A stored row supplies its old size for the byte total and its version for the staleness check;
  // with no row, oldSize stays 0.
  if (current.step()) {
    const channels::Timestamp cached{current.integer(0),
                                     static_cast<std::int32_t>(current.integer(1))};
    oldSize = current.integer(2);
    current.reset();
    // Only strictly older changes are skipped; a change with an equal update time is applied
    // again.
    if (change.updateTime < cached) {
      return;
    }
  }
  // Any accepted change replaces or removes the row, so an earlier damage mark no longer applies.
  unreadable_.erase(change.path);
  if (change.data) {
    const auto bytes = backend::encodeDocument(*change.data);
    auto& store = statement(
        storeRemote_,
        "INSERT INTO remote_documents (path, collection, data, seconds, nanos, size, last_used)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (path) DO UPDATE SET data = "
        "excluded.data,"
        " seconds = excluded.seconds, nanos = excluded.nanos, size = excluded.size,"
        " last_used = excluded.last_used");
    // The size counted against the cache includes the path: a 100-byte document at a 20-character
    // path counts 120.
    const auto size = static_cast<std::int64_t>(bytes.size() + change.path.size());
    store.bind(1, change.path)
        .bind(2, backend::parentOf(change.path))
        .bind(3, bytes)
        .bind(4, change.updateTime.seconds)
        .bind(5, std::int64_t{change.updateTime.nanoseconds})
        .bind(6, size)
        .bind(7, ++useCounter_);
    store.run();
    // Only the difference is added, so rewriting a 120-byte row as 150 bytes raises the total by
    // 30.
    cachedBytes_ += size - oldSize;
  } else {
    auto& erase = statement(eraseRemote_, "DELETE FROM remote_documents WHERE path = ?1");
    erase.bind(1, change.path);
    erase.run();
    // Deleting a path that is not cached leaves the total unchanged.
    cachedBytes_ -= oldSize;
  }
}

std::optional<RemoteDocument> LocalStore::readRemote(const std::string& path) {
  auto& select =
      statement(readRemote_, "SELECT data, seconds, nanos FROM remote_documents WHERE path = ?1");
  select.bind(1, path);
  if (!select.step()) {
    select.reset();
    return std::nullopt;
  }
  RemoteDocument document{
      path,
      {},
      channels::Timestamp{select.integer(1), static_cast<std::int32_t>(select.integer(2))}};
  try {
    document.data = backend::decodeDocument(select.blob(0));
  } catch (const CloudError&) {
    // The blob is read again before the reset, while the row is still current; the error then goes
    // on to the caller.
    noteDamage(path, select.blob(0));
    select.reset();
    throw;
  }
  select.reset();
  return document;
}

std::vector<RemoteDocument> LocalStore::readCollection(const std::string& collectionPath) {
  // Decoding is most of the cost of a large collection: the rows are read first, then decoded
  // on a few threads.
  struct Row {
    RemoteDocument document;
    std::vector<std::uint8_t> bytes;
    bool readable = true;
  };
  std::vector<Row> rows;
  auto& select = statement(readCollection_,
                           "SELECT path, data, seconds, nanos FROM remote_documents WHERE "
                           "+collection = ?1 AND path > ?2 AND path < ?3");
  bindCollection(select, collectionPath);
  while (select.step()) {
    // The bytes are copied out because the statement is reset before decoding.
    const auto bytes = select.blob(1);
    rows.push_back(Row{
        RemoteDocument{
            select.text(0),
            {},
            channels::Timestamp{select.integer(2), static_cast<std::int32_t>(select.integer(3))}},
        std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  }
  select.reset();
  // Each index touches only its own row, so the workers need no lock; noteDamage runs afterwards
  // on this thread.
  backend::parallelFor(rows.size(), [&rows](std::size_t index) {
    Row& row = rows[index];
    try {
      row.document.data = backend::decodeDocument(row.bytes);
    } catch (const CloudError&) {
      row.readable = false;
    }
  });
  std::vector<RemoteDocument> documents;
  documents.reserve(rows.size());
  for (auto& row : rows) {
    if (row.readable) {
      documents.push_back(std::move(row.document));
    } else {
      noteDamage(row.document.path, row.bytes);
    }
  }
  return documents;
}

std::map<std::string, channels::Timestamp> LocalStore::versionsIn(
    const std::string& collectionPath) {
  std::map<std::string, channels::Timestamp> versions;
  auto& select = statement(readVersions_,
                           "SELECT path, seconds, nanos FROM remote_documents WHERE "
                           "+collection = ?1 AND path > ?2 AND path < ?3");
  bindCollection(select, collectionPath);
  while (select.step()) {
    auto path = select.text(0);
    // Skips documents marked unreadable, so they are absent from the result.
    if (unreadable_.count(path) == 0) {
      // The hint at the end assumes the range scan yields paths in ascending order.
      versions.emplace_hint(
          versions.end(), std::move(path),
          channels::Timestamp{select.integer(1), static_cast<std::int32_t>(select.integer(2))});
    }
  }
  select.reset();
  return versions;
}

void LocalStore::touchCollection(const std::string& collectionPath) {
  auto& touch =
      statement(touch_, "UPDATE remote_documents SET last_used = ?1 WHERE collection = ?2");
  // Every document of the collection gets the same new stamp, which makes them the most recent for
  // eviction.
  touch.bind(1, ++useCounter_).bind(2, collectionPath);
  touch.run();
}

void LocalStore::evict(std::int64_t limit, const std::set<std::string>& pending,
                       const std::set<std::string>& keep) {
  // Pending documents are taken out of the total before the comparison, so they never count toward
  // the limit: with 100 cached bytes, 20 of them pending, and a limit of 50, there are 80 bytes to
  // cut down to 50.
  std::int64_t remaining = cachedBytes_;
  auto size = db_->prepare("SELECT size FROM remote_documents WHERE path = ?1");
  for (const auto& path : pending) {
    size.bind(1, path);
    if (size.step()) {
      remaining -= size.integer(0);
    }
    size.reset();
  }
  if (remaining <= limit) {
    return;
  }
  std::vector<std::pair<std::string, std::int64_t>> victims;
  auto select = db_->prepare("SELECT path, size FROM remote_documents ORDER BY last_used");
  // The scan takes the oldest stamps first and passes over documents in pending or keep. It stops
  // at the limit or at the last row, so the total may still be above the limit.
  while (remaining > limit && select.step()) {
    auto path = select.text(0);
    if (pending.count(path) == 0 && keep.count(path) == 0) {
      remaining -= select.integer(1);
      victims.emplace_back(std::move(path), select.integer(1));
    }
  }
  select.reset();
  // The deletions happen after the scan is reset, in one transaction, and cachedBytes_ falls by
  // each victim's stored size.
  SqliteDatabase::Transaction transaction(*db_);
  auto erase = db_->prepare("DELETE FROM remote_documents WHERE path = ?1");
  for (const auto& [path, size] : victims) {
    erase.bind(1, path);
    erase.run();
    cachedBytes_ -= size;
  }
  transaction.commit();
}

}  // namespace jw::cloud::sdk
