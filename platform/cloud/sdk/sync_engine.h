#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/cloud/backend/backend.h"
#include "platform/cloud/sdk/local_store.h"
#include "platform/cloud/sdk/local_view.h"
#include "platform/cloud/sdk/types.h"

namespace jw::cloud::sdk {

using ListenerId = std::uint64_t;

// The SDK's worker-side state: the local store, the queue of pending batches and the live
// queries. Lives on the SDK's worker thread and is only called there; it reaches the event loop
// only through `toLoop`, and comes back from backend threads only through `toWorker`.
class SyncEngine {
 public:
  struct Links {
    std::function<void(std::function<void()>)> toLoop;
    std::function<void(std::function<void(SyncEngine&)>)> toWorker;
  };

  // Opens the store (an empty file: in memory) and loads the pending batches. Damaged records
  // found in the store, now or later, reach the event loop's handler of uncaught errors.
  SyncEngine(std::shared_ptr<backend::Backend> backend, const std::filesystem::path& file,
             std::int64_t cacheLimit, Links links);
  // The same over a store opened beforehand with openStore().
  SyncEngine(std::shared_ptr<backend::Backend> backend, LocalStore store, std::int64_t cacheLimit,
             Links links);
  // Opens the store as the engine does; what it finds damaged reaches the event loop's handler.
  static LocalStore openStore(const std::filesystem::path& file, const Links& links);
  ~SyncEngine();

  // The signed-in session (empty when nobody is); pending batches of that uid are sent.
  void setSession(std::string uid, std::string token);
  // Makes the batch durable, shows it to the listeners, then sends it; `stored`, when given,
  // learns whether the batch is in the store (after the listeners have been shown it); `done`
  // completes on the backend's acknowledgement or fails with its refusal.
  void write(std::string uid, std::vector<backend::Write> writes, async::Completer<void> done,
             std::optional<async::Completer<bool>> stored = std::nullopt);
  // A one-time read; every failure, of the backend or of the store, fails `done`.
  void get(Query query, Source source, async::Completer<QuerySnapshot> done);
  void listen(ListenerId id, std::string uid, Query query, ListenOptions options,
              async::StreamController<QuerySnapshot> controller);
  void unlisten(ListenerId id);
  std::size_t listenerCount() const { return listeners_.size(); }
  std::size_t unacknowledgedWriteCount() const { return completions_.size(); }
  // Ends every listener of `uid` with "permission-denied".
  void endListenersOf(const std::string& uid);
  void onReachability(bool reachable);

 private:
  // One document of a result. `pending` keeps the unresolved view (for ordering) only while a
  // server time is pending; otherwise the content's data orders the document.
  struct Entry {
    std::shared_ptr<const DocumentSnapshot::Content> content;
    std::shared_ptr<const ViewDocument> pending;
    const Value* orderValue = nullptr;  // inside the data above, which never changes
    const std::string& path() const noexcept { return content->path; }
    const Map& orderData() const noexcept { return pending ? pending->data : content->data; }
  };
  static Entry makeEntry(ViewDocument&& view, const Query& query, ServerTimestampBehavior behavior);
  static bool entryLess(const Query& query, const Entry& a, const Entry& b);
  struct Listener {
    Listener(std::string uid, Query query, ListenOptions options,
             async::StreamController<QuerySnapshot> controller)
        : uid(std::move(uid)),
          query(std::move(query)),
          options(options),
          controller(std::move(controller)) {}
    std::string uid;
    Query query;
    ListenOptions options;
    async::StreamController<QuerySnapshot> controller;
    std::vector<Entry> results;
    bool fromCache = true;
    bool delivered = false;
    std::vector<std::shared_ptr<const DocumentSnapshot::Content>> lastDocs;
    bool lastFromCache = true;
    bool lastPending = false;
    backend::SubscriptionId watch = 0;
  };
  using ViewCache = std::map<std::string, std::optional<ViewDocument>>;
  // Entries made during one refresh, by path and behavior, shared by the listeners that show
  // the same document alike.
  using EntryCache = std::map<std::pair<std::string, ServerTimestampBehavior>, Entry>;

  void pump();
  void onCommitReply(std::int64_t batchId, backend::Outcome<backend::CommitResult> outcome);
  void onRemoteChanges(std::vector<backend::DocumentChange> changes);
  void onServerResult(const Query& query, const std::vector<backend::Document>& documents);
  void sync(ListenerId id);
  void resyncAll();
  // Completes `done` with the local result of the query, or fails it.
  void answer(const Query& query, bool fromCache, async::Completer<QuerySnapshot> done);
  void refuse(const backend::CloudError& error, async::Completer<QuerySnapshot> done);

  std::optional<ViewDocument>& viewAt(const std::string& path, ViewCache& cache);
  // The entry of `path` as shown with `behavior` (without content when the document does not
  // exist for this client), made from the view once per refresh; its orderValue is not set.
  const Entry& shownEntry(const std::string& path, ServerTimestampBehavior behavior,
                          ViewCache& cache, EntryCache& made);
  std::vector<Entry> runLocally(const Query& query, ServerTimestampBehavior behavior);
  // Brings every listener up to date with the documents at `paths`; `known` holds views already
  // at hand.
  void refresh(const std::set<std::string>& paths, ViewCache known = {});
  static bool replacesRemote(const std::string& path,
                             const std::vector<const PendingBatch*>& batches);
  void deliver(Listener& listener);
  void fail(Listener& listener, const backend::CloudError& error);
  QuerySnapshot snapshotOf(const std::vector<Entry>& entries, bool fromCache) const;
  void indexBatch(const PendingBatch& batch);
  void unindexBatch(const PendingBatch& batch);
  void evictIfNeeded();

  std::shared_ptr<backend::Backend> backend_;
  LocalStore store_;
  std::int64_t cacheLimit_;
  Links links_;
  std::string uid_;
  std::string token_;
  std::list<PendingBatch> pending_;
  std::map<std::string, std::vector<const PendingBatch*>> pendingByPath_;
  std::map<std::int64_t, async::Completer<void>> completions_;
  std::optional<std::int64_t> inFlight_;
  std::map<ListenerId, Listener> listeners_;
};

}  // namespace jw::cloud::sdk
