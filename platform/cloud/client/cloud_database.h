#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud {

using channels::List;
using channels::Map;
using channels::ServerTimestamp;
using channels::Timestamp;
using channels::Value;

// The placeholder the server replaces with its own time when it applies the write.
Value serverTimestamp();

struct Settings {
  bool persistenceEnabled = true;
  std::int64_t cacheSizeBytes = 104857600;
};
inline constexpr std::int64_t kCacheSizeUnlimited = -1;

enum class Source { serverAndCache, server, cache };
enum class ServerTimestampBehavior { none, estimate, previous };

struct SnapshotOptions {
  bool includeMetadataChanges = false;
  ServerTimestampBehavior serverTimestamps = ServerTimestampBehavior::none;
};

// Every failure of the database client, synchronous or asynchronous, is a CloudException. Paths
// are slash-separated segments; a segment is never empty, never holds "/" and is never "." or
// ".." ("invalid-argument"). Writes refuse, before anything is sent, timestamps outside
// 0001-01-01 … 9999-12-31 and server-timestamp placeholders inside lists ("invalid-argument").

// A write followed through both of its moments. `stored` gives true once the write is durable in
// the local cache, from where it reaches the backend even after the program has ended, and false
// when it never got there; it never fails. `acknowledged` completes when the backend has taken
// the write and fails with the write's failure, as the plain write's future does.
struct WriteStages {
  async::Future<bool> stored;
  async::Future<void> acknowledged;
};

class DocumentReference {
 public:
  // Throws CloudException("invalid-argument") unless `path` names a document (an even number
  // of valid segments).
  explicit DocumentReference(std::string path);

  const std::string& id() const { return id_; }
  const std::string& path() const { return path_; }

  // The whole document, no merge: keys not in `data` are removed.
  async::Future<void> set(Map data) const;
  // set(), also telling when the document is in the local cache.
  WriteStages setStaged(Map data) const;
  // Only the named fields; "not-found" when the document does not exist.
  async::Future<void> update(Map data) const;
  async::Future<void> delete_() const;

  bool operator==(const DocumentReference& other) const { return path_ == other.path_; }

 private:
  std::string path_;
  std::string id_;
};

// One document of a result.
class QueryDocumentSnapshot {
 public:
  QueryDocumentSnapshot(DocumentReference reference, Map data);

  const std::string& id() const { return content_->reference.id(); }
  DocumentReference reference() const { return content_->reference; }
  // Server times the server has not confirmed yet read as the snapshot options say (null by
  // default).
  const Map& data() const { return content_->data; }

 private:
  struct Content {
    DocumentReference reference;
    Map data;
  };
  std::shared_ptr<const Content> content_;  // copies share it
};

struct QuerySnapshot {
  std::vector<QueryDocumentSnapshot> docs;
};

class Query {
 public:
  // One ordering field per query: a second orderBy throws CloudException("invalid-argument").
  // Documents without the field are not in an ordered result.
  Query orderBy(std::string field, bool descending = false) const;
  // One equality filter per query; a second where, or a placeholder as the value, throws
  // CloudException("invalid-argument").
  Query where(std::string field, Value isEqualTo) const;

  async::Future<QuerySnapshot> get(Source source = Source::serverAndCache) const;
  // A live query: a snapshot now and one at every change, until the subscription is cancelled.
  // Throws CloudException("failed-precondition") before the app is initialized.
  async::Stream<QuerySnapshot> snapshots(SnapshotOptions options = {}) const;

  const std::string& collectionPath() const { return collectionPath_; }

 protected:
  explicit Query(std::string collectionPath) : collectionPath_(std::move(collectionPath)) {}

 private:
  struct Order {
    std::string field;
    bool descending = false;
  };
  struct Filter {
    std::string field;
    Value value;
  };

  Value describe() const;

  std::string collectionPath_;
  std::optional<Order> order_;
  std::optional<Filter> filter_;
};

class CollectionReference : public Query {
 public:
  // Throws CloudException("invalid-argument") unless `path` names a collection (an odd number
  // of valid segments).
  explicit CollectionReference(std::string path);

  const std::string& id() const { return id_; }
  const std::string& path() const { return collectionPath(); }

  // A reference with a new generated id: 20 characters of A-Z, a-z, 0-9.
  DocumentReference doc() const;
  // `id` is one segment.
  DocumentReference doc(std::string id) const;
  // Sets `data` as a new document with a generated id.
  async::Future<DocumentReference> add(Map data) const;

 private:
  std::string id_;
};

// Writes that are committed together: all take effect or none does.
class WriteBatch {
 public:
  void set(const DocumentReference& ref, Map data);
  void update(const DocumentReference& ref, Map data);
  void delete_(const DocumentReference& ref);
  // Fails with the first invalid write's "invalid-argument" without sending anything; a batch
  // is committed once ("failed-precondition" afterwards).
  async::Future<void> commit();

 private:
  List writes_;
  std::optional<std::string> invalid_;
  bool committed_ = false;
};

// The default app's database client.
class CloudDatabase {
 public:
  static CloudDatabase& instance();

  // Takes effect on the native side before any later call of the client. Throws
  // CloudException: "invalid-argument" for a cache size below 1 MiB (other than
  // kCacheSizeUnlimited), "failed-precondition" once the database is in use.
  void setSettings(Settings settings);
  Settings settings() const;

  CollectionReference collection(std::string path) { return CollectionReference(std::move(path)); }
  DocumentReference doc(std::string path) { return DocumentReference(std::move(path)); }
  WriteBatch batch() { return WriteBatch(); }

 private:
  CloudDatabase() = default;
};

}  // namespace jw::cloud
