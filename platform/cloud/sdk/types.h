#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/query.h"
#include "platform/cloud/backend/write.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::sdk {

using backend::CloudError;
using backend::Query;
using backend::Write;
using channels::Map;
using channels::Value;

inline constexpr std::int64_t kCacheSizeUnlimited = -1;
// What "no limit" means for this client: at most this many bytes of documents without pending
// writes stay cached.
inline constexpr std::int64_t kMaxCacheSizeBytes = 104857600;
inline constexpr std::int64_t kMinCacheSizeBytes = 1048576;

struct Settings {
  // Off: the cache lives in memory only, and pending writes do not survive the process.
  bool persistenceEnabled = true;
  // Bytes of documents without pending writes kept in the cache; the least recently used go
  // first. kCacheSizeUnlimited asks for no limit (capped at kMaxCacheSizeBytes).
  std::int64_t cacheSizeBytes = kMaxCacheSizeBytes;
};

// Where a one-time read comes from. serverAndCache: the backend when it can be reached, else the
// cache.
enum class Source { serverAndCache, server, cache };

// How a server-timestamp field whose server time has not arrived yet reads: null, the local time
// of the write, or the field's value before the write (null when it had none).
enum class ServerTimestampBehavior { none, estimate, previous };

struct ListenOptions {
  // Also deliver when only the snapshot's metadata (pending writes, from cache) changed.
  bool includeMetadataChanges = false;
  ServerTimestampBehavior serverTimestamps = ServerTimestampBehavior::none;
};

// One document of a result. Cheap to copy: copies share the immutable data.
class DocumentSnapshot {
 public:
  struct Content {
    std::string path;
    std::string id;
    Map data;
    bool hasPendingWrites = false;
  };

  explicit DocumentSnapshot(std::shared_ptr<const Content> content)
      : content_(std::move(content)) {}

  const std::string& id() const noexcept { return content_->id; }
  const std::string& path() const noexcept { return content_->path; }
  // The fields as the local view holds them; pending server times as the options asked.
  const Map& data() const noexcept { return content_->data; }
  // Whether a write of this client to the document has not been acknowledged yet.
  bool hasPendingWrites() const noexcept { return content_->hasPendingWrites; }

  bool operator==(const DocumentSnapshot& other) const;

 private:
  std::shared_ptr<const Content> content_;
};

struct QuerySnapshot {
  std::vector<DocumentSnapshot> docs;  // in the query's order
  bool hasPendingWrites = false;       // some document has a pending write
  bool fromCache = true;               // not (yet) confirmed by the backend
};

struct User {
  std::string uid;
  std::string email;
  bool operator==(const User&) const = default;
};

}  // namespace jw::cloud::sdk
