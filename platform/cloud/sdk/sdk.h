#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/cloud/backend/backend.h"
#include "platform/cloud/sdk/types.h"

namespace jw::cloud::sdk {

class SdkCore;
class SyncEngine;

// The authentication client. Failures are CloudError with the backend's auth codes, and
// "network-request-failed" when the backend cannot be reached.
class Auth {
 public:
  // The signed-in user, or none.
  std::optional<User> currentUser() const;
  // First the current user or none, then every change. Broadcast: each call a new stream.
  async::Stream<std::optional<User>> authStateChanges();
  // Signs in; completes once the user is current (after the state stream has been told).
  async::Future<User> signIn(std::string email, std::string password);
  // Creates the account and signs it in.
  async::Future<User> createUser(std::string email, std::string password);
  // Signs out; with nobody signed in, does nothing. Listeners of the user's documents end with
  // "permission-denied"; pending writes stay queued for the user's next sign-in.
  async::Future<void> signOut();

 private:
  friend class Sdk;
  explicit Auth(std::shared_ptr<SdkCore> core) : core_(std::move(core)) {}
  std::shared_ptr<SdkCore> core_;
};

// A write followed through both of its moments. `stored` gives true once the write is durable in
// the local cache (in memory only when persistence is off), from where it is sent to the backend,
// after a restart too; false when it never got there, and then `acknowledged` carries the
// failure. `acknowledged` is what commit() gives. `stored` never fails.
struct StagedWrite {
  async::Future<bool> stored;
  async::Future<void> acknowledged;
};

// The database client. Every document operation needs a signed-in user and a path under
// `users/<uid>/`, else it fails "permission-denied"; bad paths and documents fail
// "invalid-argument". Writes go to the local store at once (listeners see them at once, pending
// server times reading as missing) and their futures complete when the backend acknowledges;
// a write refused by the backend is undone locally and its future fails with the backend's code.
class Database {
 public:
  // Takes effect only before the first operation; afterwards throws StateError. A cache size
  // other than kCacheSizeUnlimited below kMinCacheSizeBytes throws CloudError("invalid-argument").
  void setSettings(Settings settings);
  Settings settings() const;

  // A new document id: 20 characters of A-Z, a-z, 0-9 from a cryptographic random source.
  static std::string newId();

  async::Future<void> set(std::string path, Map data);
  async::Future<void> update(std::string path, Map data);
  async::Future<void> remove(std::string path);
  // All writes take effect together or none does. An empty batch completes at once.
  async::Future<void> commit(std::vector<Write> writes);
  // commit() that also tells when the writes are in the local cache.
  StagedWrite commitStaged(std::vector<Write> writes);

  // A one-time read. Source::server fails "unavailable" when the backend cannot be reached.
  // The result includes this client's pending writes.
  async::Future<QuerySnapshot> get(Query query, Source source = Source::serverAndCache);
  // A live query: a first snapshot at once from the cache (with this client's pending writes),
  // then one each time the result's documents change, as the backend's answer and later changes
  // arrive (also the metadata when asked). Errors end the stream after the error event. Cancelling
  // the subscription stops the listening.
  async::Stream<QuerySnapshot> listen(Query query, ListenOptions options = {});
  // How many live queries are being followed, once the calls made so far have taken effect.
  async::Future<std::size_t> activeListenerCount();
  // How many of the writes made so far the backend has not acknowledged yet.
  async::Future<std::size_t> unacknowledgedWriteCount();

 private:
  friend class Sdk;
  explicit Database(std::shared_ptr<SdkCore> core) : core_(std::move(core)) {}
  // What `counter` counts on the SDK's thread, once the calls made so far have taken effect.
  async::Future<std::size_t> count(std::size_t (SyncEngine::*counter)() const);
  std::shared_ptr<SdkCore> core_;
};

// The native side of the cloud stand-in: one authentication client and one database client over
// one backend, with the local cache in `cacheFolder`. Construct, use and destroy it on one event
// loop; results and snapshots are delivered there. Store and backend work runs on a thread of
// the SDK's own.
class Sdk {
 public:
  Sdk(std::shared_ptr<backend::Backend> backend, std::filesystem::path cacheFolder);
  // Stops the SDK's thread. Futures not yet completed stay incomplete; pending writes are kept
  // in the persistent cache.
  ~Sdk();
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  Auth& auth() noexcept { return auth_; }
  Database& database() noexcept { return database_; }

 private:
  std::shared_ptr<SdkCore> core_;
  Auth auth_;
  Database database_;
};

}  // namespace jw::cloud::sdk
