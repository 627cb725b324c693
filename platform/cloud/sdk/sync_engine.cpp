/*
 * Keeps the client's side of cloud sync: write batches are stored durably, queued and sent to the
 * backend one at a time, and each live query's results are rebuilt from cached remote documents
 * with the still-pending batches laid over them. `pending_` holds the batches in queue order, and
 * `pendingByPath_` points into its nodes. That is why a batch is always indexed after it is in the
 * list and unindexed before its node is freed. Backend replies come back on the worker through
 * `toWorker`, flow into the store and then into `refresh`, and results, snapshots and completions
 * leave for the event loop only through `toLoop`. `inFlight_` keeps at most one commit
 * outstanding.
 */
#include "platform/cloud/sdk/sync_engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <unordered_set>

#include "platform/async/event_loop.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/value_order.h"

namespace jw::cloud::sdk {
namespace {

using backend::CloudError;

// Splits microseconds since the epoch into whole seconds and nanoseconds; for example 1,500,000 µs
// gives {1, 500000000}.
channels::Timestamp localNow() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return channels::Timestamp{micros / 1000000,
                             static_cast<std::int32_t>((micros % 1000000) * 1000)};
}

// Two result lists are equal when they have the same length and each pair is either the same
// shared content or has equal path and data. The pointer test comes first, so data is compared
// only for content that was rebuilt.
bool sameDocuments(const std::vector<std::shared_ptr<const DocumentSnapshot::Content>>& a,
                   const std::vector<std::shared_ptr<const DocumentSnapshot::Content>>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && (a[i]->path != b[i]->path || !(a[i]->data == b[i]->data))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The damage callback may fire while the worker is running, so the report is posted through
// `toLoop` and runs on the event loop, where `EventLoop::current()` is read.
LocalStore SyncEngine::openStore(const std::filesystem::path& file, const Links& links) {
  return LocalStore(file, [toLoop = links.toLoop](const CloudError& damage) {
    // Nobody awaits it: the application hears of it as of any failure nobody caught.
    toLoop(
        [damage] { async::EventLoop::current().reportUncaught(std::make_exception_ptr(damage)); });
  });
}

// Delegates to the other constructor with a store opened by `openStore`, so damage found in this
// store is reported the same way.
SyncEngine::SyncEngine(std::shared_ptr<backend::Backend> backend, const std::filesystem::path& file,
                       std::int64_t cacheLimit, Links links)
    : SyncEngine(std::move(backend), openStore(file, links), cacheLimit, std::move(links)) {}

SyncEngine::SyncEngine(std::shared_ptr<backend::Backend> backend, LocalStore store,
                       std::int64_t cacheLimit, Links links)
    : backend_(std::move(backend)),
      store_(std::move(store)),
      cacheLimit_(cacheLimit),
      links_(std::move(links)) {
  // Reloads the stored batches in the order the store returns them, indexing each one only after
  // it sits in the list so the index holds the node's address. Nothing is sent here; sending
  // starts once `setSession` supplies a token.
  for (auto& batch : store_.loadBatches()) {
    pending_.push_back(std::move(batch));
    indexBatch(pending_.back());
  }
}

// A watch id of 0 marks a listener that never opened a backend watch.
SyncEngine::~SyncEngine() {
  for (const auto& [id, listener] : listeners_) {
    if (listener.watch != 0) {
      backend_->unwatch(listener.watch);
    }
  }
}

void SyncEngine::setSession(std::string uid, std::string token) {
  uid_ = std::move(uid);
  token_ = std::move(token);
  // Sends any queued batches of the new uid; an empty token makes `pump` do nothing.
  pump();
}

void SyncEngine::write(std::string uid, std::vector<backend::Write> writes,
                       async::Completer<void> done, std::optional<async::Completer<bool>> stored) {
  std::int64_t id = 0;
  const auto localTime = localNow();
  // The batch must be in the store before it is shown or queued. If `addBatch` throws, nothing is
  // queued, `stored` learns false and `done` fails with the store's error.
  try {
    id = store_.addBatch(uid, localTime, writes);
  } catch (const CloudError& error) {
    links_.toLoop([done, stored, error]() mutable {
      if (stored) {
        stored->complete(false);
      }
      done.completeError(error);
    });
    return;
  }
  // Paths are gathered before `writes` is moved into the shared vector below.
  std::set<std::string> paths;
  for (const auto& write : writes) {
    paths.insert(write.path);
  }
  // The writes are shared, so the batch and the commit request use one vector without copying it.
  pending_.push_back(
      PendingBatch{id, std::move(uid), localTime,
                   std::make_shared<const std::vector<backend::Write>>(std::move(writes))});
  indexBatch(pending_.back());
  completions_.emplace(id, std::move(done));
  // Listeners see the local write first. Their snapshots are posted through `toLoop` before the
  // `stored` completion is.
  refresh(paths);
  if (stored) {
    links_.toLoop([stored = std::move(*stored)]() mutable { stored.complete(true); });
  }
  pump();
}

// Adds the batch once per distinct path, even when it writes the same path several times. Checking
// only `back()` is enough because all of this batch's entries go in one after another. For writes
// to a, b, a, the list for a gets the batch once. Each path's list keeps queue order, oldest
// first.
void SyncEngine::indexBatch(const PendingBatch& batch) {
  for (const auto& write : *batch.writes) {
    auto& batches = pendingByPath_[write.path];
    if (batches.empty() || batches.back() != &batch) {
      batches.push_back(&batch);
    }
  }
}

// Empty lists are erased, so the keys of `pendingByPath_` are exactly the paths with pending
// writes; `runLocally` and `evictIfNeeded` rely on that. A path written twice in the batch is
// simply not found the second time.
void SyncEngine::unindexBatch(const PendingBatch& batch) {
  for (const auto& write : *batch.writes) {
    const auto found = pendingByPath_.find(write.path);
    if (found == pendingByPath_.end()) {
      continue;
    }
    std::erase(found->second, &batch);
    if (found->second.empty()) {
      pendingByPath_.erase(found);
    }
  }
}

void SyncEngine::pump() {
  // Does nothing while a batch is in flight, while nobody is signed in, or while the backend
  // cannot be reached.
  if (inFlight_ || token_.empty() || !backend_->reachable()) {
    return;
  }
  // Sends the oldest queued batch of the current uid; batches queued under another uid stay in the
  // queue untouched.
  const auto next = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const PendingBatch& batch) { return batch.uid == uid_; });
  if (next == pending_.end()) {
    return;
  }
  // Marked before the commit so that no further batch goes out until this reply has been handled
  // on the worker.
  inFlight_ = next->id;
  backend_->commit(
      token_, next->writes,
      [toWorker = links_.toWorker, id = next->id](backend::Outcome<backend::CommitResult> outcome) {
        toWorker([id, outcome = std::move(outcome)](SyncEngine& engine) mutable {
          engine.onCommitReply(id, std::move(outcome));
        });
      });
}

void SyncEngine::onCommitReply(std::int64_t batchId,
                               backend::Outcome<backend::CommitResult> outcome) {
  // A reply for a batch that is not the one in flight leaves the in-flight mark alone.
  if (inFlight_ == batchId) {
    inFlight_.reset();
  }
  const auto batch = std::find_if(pending_.begin(), pending_.end(),
                                  [&](const PendingBatch& b) { return b.id == batchId; });
  // The batch has already been answered and removed, so a repeated reply is ignored.
  if (batch == pending_.end()) {
    return;
  }
  // `inFlight_` is already cleared but `pump` is not called, so the resend waits for a
  // reachability change, a new write or a new session.
  if (!outcome.ok() && outcome.error().code() == "unavailable") {
    // Stays queued; it is sent again when the backend can be reached.
    return;
  }
  // Out of the queue (keeping its address, which the index holds) so that the next batch goes
  // out while this one is being stored.
  std::list<PendingBatch> answered;
  answered.splice(answered.begin(), pending_, batch);
  pump();
  std::set<std::string> paths;
  for (const auto& write : *answered.front().writes) {
    paths.insert(write.path);
  }
  // A refusal from the backend takes precedence. A store failure while acknowledging still fails
  // `done`, even though the backend accepted the batch.
  std::optional<CloudError> refusal;
  try {
    if (outcome.ok()) {
      store_.acknowledge(batchId, outcome.value().documents);
    } else {
      refusal = outcome.error();
      store_.dropBatch(batchId);
    }
  } catch (const CloudError& error) {
    refusal = refusal ? refusal : error;
  }
  // Unindexed before the views below are built, so they overlay only the batches still pending.
  unindexBatch(answered.front());
  // The backend just said what these documents are: no need to read them back.
  ViewCache known;
  if (outcome.ok()) {
    for (auto& change : outcome.value().documents) {
      std::optional<RemoteDocument> remote;
      // A change without data is a deleted document, so its view is built from the later pending
      // batches alone.
      if (change.data) {
        remote = RemoteDocument{change.path, std::move(*change.data), change.updateTime};
      }
      const auto found = pendingByPath_.find(change.path);
      known[change.path] = viewOf(
          change.path, std::move(remote),
          found == pendingByPath_.end() ? std::vector<const PendingBatch*>{} : found->second);
    }
  }
  // Listeners first: when the write's future completes, its snapshot has been delivered.
  refresh(paths, std::move(known));
  // Batches reloaded from the store at startup have no completer, so they finish without any
  // notification.
  if (const auto completion = completions_.find(batchId); completion != completions_.end()) {
    links_.toLoop([done = completion->second, refusal]() mutable {
      if (refusal) {
        done.completeError(*refusal);
      } else {
        done.complete();
      }
    });
    completions_.erase(completion);
  }
  // Eviction runs after the completion is posted, and it leaves out the paths that still have
  // pending writes.
  evictIfNeeded();
}

// Applies changes pushed by a backend watch to the store, then shows them to every listener of the
// affected collections.
void SyncEngine::onRemoteChanges(std::vector<backend::DocumentChange> changes) {
  std::set<std::string> paths;
  for (const auto& change : changes) {
    paths.insert(change.path);
  }
  try {
    store_.applyRemote(changes);
  } catch (const CloudError&) {
    return;  // The cache is only a cache: the next sync brings the documents again.
  }
  refresh(paths);
  evictIfNeeded();
}

// Looks only at the oldest pending batch for the path, and only at that batch's first write to it.
// A plain set whose fields hold no server time and no map makes the remote version unneeded. An
// update, a set with {at: serverTimestamp} or a set with a nested map still needs the remote
// version read.
bool SyncEngine::replacesRemote(const std::string& path,
                                const std::vector<const PendingBatch*>& batches) {
  if (batches.empty()) {
    return false;
  }
  for (const auto& write : *batches.front()->writes) {
    if (write.path == path) {
      // A whole-document write hides the remote version, unless a server time in it is to read
      // as the value before.
      return write.kind == backend::Write::Kind::set &&
             std::none_of(write.data.begin(), write.data.end(), [](const auto& field) {
               return field.second.isServerTimestamp() || field.second.isMap();
             });
    }
  }
  return false;
}

// Builds each path's view at most once per refresh and returns a reference into the map;
// `std::map` keeps that reference valid as other paths are added. A failed remote read leaves the
// view built from pending batches only.
std::optional<ViewDocument>& SyncEngine::viewAt(const std::string& path, ViewCache& cache) {
  if (const auto found = cache.find(path); found != cache.end()) {
    return found->second;
  }
  // Static so that the reference taken below stays valid after this function returns.
  static const std::vector<const PendingBatch*> none;
  const auto pending = pendingByPath_.find(path);
  const auto& batches = pending == pendingByPath_.end() ? none : pending->second;
  std::optional<RemoteDocument> remote;
  if (!replacesRemote(path, batches)) {
    try {
      remote = store_.readRemote(path);
    } catch (const CloudError&) {
      // Left out, as from query results, until the backend sends the document again.
    }
  }
  return cache.emplace(path, viewOf(path, std::move(remote), batches)).first->second;
}

// With no pending server times, the view is moved into the resolved content and `pending` stays
// null. Otherwise the view is kept so the same document can be resolved again for another
// behavior, and so ordering uses its unresolved data.
SyncEngine::Entry SyncEngine::makeEntry(ViewDocument&& view, const Query& query,
                                        ServerTimestampBehavior behavior) {
  Entry entry;
  if (view.pendingTimes.empty()) {
    entry.content = resolve(std::move(view), behavior);
  } else {
    entry.pending = std::make_shared<const ViewDocument>(std::move(view));
    entry.content = resolve(*entry.pending, behavior);
  }
  if (query.order) {
    entry.orderValue = entry.orderData().find(query.order->field);
  }
  return entry;
}

// Order values decide only when both entries have one; otherwise, and on equal values, the path
// decides. Descending order reverses both, so "c/b" precedes "c/a" when their values tie.
bool SyncEngine::entryLess(const Query& query, const Entry& a, const Entry& b) {
  int order = 0;
  if (a.orderValue != nullptr && b.orderValue != nullptr) {
    order = backend::compareValues(*a.orderValue, *b.orderValue);
  }
  if (order == 0) {
    order = a.path().compare(b.path());
  }
  return query.order && query.order->descending ? order > 0 : order < 0;
}

// Store failures here reach the caller as `CloudError`; both `answer` and `listen` catch them.
std::vector<SyncEngine::Entry> SyncEngine::runLocally(const Query& query,
                                                      ServerTimestampBehavior behavior) {
  static const std::vector<const PendingBatch*> none;
  const auto batchesOf = [&](const std::string& path) -> const std::vector<const PendingBatch*>& {
    const auto found = pendingByPath_.find(path);
    return found == pendingByPath_.end() ? none : found->second;
  };
  std::vector<Entry> entries;
  const auto consider = [&](const std::string& path, std::optional<RemoteDocument> remote) {
    auto view = viewOf(path, std::move(remote), batchesOf(path));
    if (view && backend::queryMatches(query, view->data)) {
      entries.push_back(makeEntry(std::move(*view), query, behavior));
    }
  };
  // Records the cached paths that also have pending writes, so the second loop does not add them
  // twice.
  std::set<std::string> cached;
  for (auto& document : store_.readCollection(query.collectionPath)) {
    if (pendingByPath_.count(document.path) != 0) {
      cached.insert(document.path);
    }
    const std::string path = document.path;
    consider(path, std::move(document));
  }
  // Adds documents that exist only through pending writes, such as ones created locally and never
  // acknowledged.
  for (const auto& [path, batches] : pendingByPath_) {
    if (backend::parentOf(path) == query.collectionPath && cached.count(path) == 0) {
      consider(path, std::nullopt);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [&](const Entry& a, const Entry& b) { return entryLess(query, a, b); });
  return entries;
}

// Entries are cached per path and behavior. A path whose document does not exist for this client
// is cached too, with null content, so it is not rebuilt.
const SyncEngine::Entry& SyncEngine::shownEntry(const std::string& path,
                                                ServerTimestampBehavior behavior, ViewCache& cache,
                                                EntryCache& made) {
  if (const auto found = made.find({path, behavior}); found != made.end()) {
    return found->second;
  }
  Entry entry;
  // Finds an entry already made for the same path under a different behavior. A copy of it shares
  // the content unless a pending server time must be resolved again.
  const auto sibling = made.lower_bound({path, ServerTimestampBehavior{}});
  if (sibling != made.end() && sibling->first.first == path) {
    // Made for another behavior: only pending server times read differently.
    entry = sibling->second;
    if (entry.pending) {
      entry.content = resolve(*entry.pending, behavior);
    }
  } else if (auto& view = viewAt(path, cache)) {
    entry = makeEntry(std::move(*view), Query{}, behavior);  // its last use in this refresh
  }
  return made.emplace(std::pair{path, behavior}, std::move(entry)).first->second;
}

// For each listener, only paths whose parent is its collection are touched. Their old entries are
// removed, and the rebuilt ones are sorted and merged into the rest, which is already sorted.
// `changed` holds views into `paths`, which outlives the loop.
void SyncEngine::refresh(const std::set<std::string>& paths, ViewCache cache) {
  EntryCache made;
  for (auto& [id, listener] : listeners_) {
    std::unordered_set<std::string_view> changed;
    for (const auto& path : paths) {
      if (backend::parentOf(path) == listener.query.collectionPath) {
        changed.insert(path);
      }
    }
    if (changed.empty()) {
      continue;
    }
    const auto& query = listener.query;
    auto& results = listener.results;
    std::erase_if(results, [&](const Entry& entry) { return changed.count(entry.path()) != 0; });
    std::vector<Entry> added;
    for (const auto path : changed) {
      Entry entry = shownEntry(std::string(path), listener.options.serverTimestamps, cache, made);
      if (entry.content && backend::queryMatches(query, entry.orderData())) {
        // `shownEntry` leaves `orderValue` unset and each query orders by its own field, so it is
        // set on this listener's copy only.
        entry.orderValue = query.order ? entry.orderData().find(query.order->field) : nullptr;
        added.push_back(std::move(entry));
      }
    }
    const auto less = [&](const Entry& a, const Entry& b) { return entryLess(query, a, b); };
    std::sort(added.begin(), added.end(), less);
    std::vector<Entry> merged;
    merged.reserve(results.size() + added.size());
    std::merge(std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), less);
    results = std::move(merged);
    // A listener that has not yet had its first delivery only has its results updated here.
    if (listener.delivered) {
      deliver(listener);
    }
  }
}

// `hasPendingWrites` is true when any document in the result has pending writes.
QuerySnapshot SyncEngine::snapshotOf(const std::vector<Entry>& entries, bool fromCache) const {
  QuerySnapshot snapshot;
  snapshot.fromCache = fromCache;
  snapshot.docs.reserve(entries.size());
  for (const auto& entry : entries) {
    snapshot.docs.emplace_back(entry.content);
    snapshot.hasPendingWrites = snapshot.hasPendingWrites || entry.content->hasPendingWrites;
  }
  return snapshot;
}

void SyncEngine::deliver(Listener& listener) {
  std::vector<std::shared_ptr<const DocumentSnapshot::Content>> docs;
  docs.reserve(listener.results.size());
  bool pending = false;
  for (const auto& entry : listener.results) {
    docs.push_back(entry.content);
    pending = pending || entry.content->hasPendingWrites;
  }
  // The first delivery always goes out. After that, pointer-equal contents in the same order count
  // as unchanged.
  const bool documentsChanged = !listener.delivered || !sameDocuments(docs, listener.lastDocs);
  const bool metadataChanged =
      pending != listener.lastPending || listener.fromCache != listener.lastFromCache;
  // Changes only to the pending flag or to `fromCache` are sent only with
  // `includeMetadataChanges`. The `last*` fields are updated only when a snapshot is actually
  // sent.
  if (!documentsChanged && !(metadataChanged && listener.options.includeMetadataChanges)) {
    return;
  }
  listener.delivered = true;
  listener.lastDocs = std::move(docs);
  listener.lastPending = pending;
  listener.lastFromCache = listener.fromCache;
  links_.toLoop([controller = listener.controller,
                 snapshot = snapshotOf(listener.results, listener.fromCache)]() mutable {
    if (!controller.isClosed()) {
      controller.add(std::move(snapshot));
    }
  });
}

// Posts the error and closes the stream on the loop. Removing the listener is left to the caller.
void SyncEngine::fail(Listener& listener, const CloudError& error) {
  links_.toLoop([controller = listener.controller, error]() mutable {
    if (!controller.isClosed()) {
      controller.addError(std::make_exception_ptr(error));
      controller.close();
    }
  });
}

// `cached` maps each cached path in the collection to its update time. Every path in the server's
// answer is erased from it, so what remains is the cached documents the answer left out.
void SyncEngine::onServerResult(const Query& query,
                                const std::vector<backend::Document>& documents) {
  auto cached = store_.versionsIn(query.collectionPath);
  std::vector<backend::DocumentChange> changes;
  std::set<std::string> paths;
  ViewCache known;
  for (const auto& document : documents) {
    const auto found = cached.find(document.path);
    // A cached update time equal to or later than the server's is kept. Only an older one yields a
    // change.
    const bool cachedAlready = found != cached.end() && !(found->second < document.updateTime);
    if (found != cached.end()) {
      cached.erase(found);
    }
    if (cachedAlready) {
      continue;  // the cache holds this version, or a later one
    }
    changes.push_back(backend::DocumentChange{document.path, document.data, document.updateTime});
    paths.insert(document.path);
    const auto pending = pendingByPath_.find(document.path);
    known[document.path] = viewOf(
        document.path, RemoteDocument{document.path, document.data, document.updateTime},
        pending == pendingByPath_.end() ? std::vector<const PendingBatch*>{} : pending->second);
  }
  // A cached document that matched the query but is no longer in the server's answer was
  // deleted or changed elsewhere: drop it so that the next read asks again.
  for (const auto& [path, updateTime] : cached) {
    std::optional<RemoteDocument> document;
    try {
      document = store_.readRemote(path);
    } catch (const CloudError&) {
      // Unreadable: dropped as well, the backend keeps the document if it still exists.
    }
    // A cached document that no longer matches the query is kept, because the answer covered only
    // matching documents.
    if (!document || backend::queryMatches(query, document->data)) {
      changes.push_back(backend::DocumentChange{path, std::nullopt, updateTime});
      paths.insert(path);
    }
  }
  // Failures of `applyRemote` propagate, and the callers in `get` and `sync` turn them into
  // refusals.
  store_.applyRemote(changes);
  store_.touchCollection(query.collectionPath);
  refresh(paths, std::move(known));
}

void SyncEngine::answer(const Query& query, bool fromCache, async::Completer<QuerySnapshot> done) {
  QuerySnapshot snapshot;
  try {
    // One-time reads resolve pending server times with `none`.
    snapshot = snapshotOf(runLocally(query, ServerTimestampBehavior::none), fromCache);
  } catch (const CloudError& error) {
    refuse(error, std::move(done));
    return;
  }
  links_.toLoop(
      [done, snapshot = std::move(snapshot)]() mutable { done.complete(std::move(snapshot)); });
}

void SyncEngine::refuse(const CloudError& error, async::Completer<QuerySnapshot> done) {
  links_.toLoop([done, error]() mutable { done.completeError(error); });
}

void SyncEngine::get(Query query, Source source, async::Completer<QuerySnapshot> done) {
  // `server` needs the backend; an offline client or the `cache` source is answered from the store
  // with `fromCache` true.
  const bool online = !token_.empty() && backend_->reachable();
  if (source == Source::server && !online) {
    refuse(CloudError("unavailable", "The backend cannot be reached"), std::move(done));
    return;
  }
  if (!online || source == Source::cache) {
    answer(query, true, std::move(done));
    return;
  }
  // The server's documents are stored first and the answer is then read locally, so pending writes
  // lie over the fresh data.
  backend_->runQuery(
      token_, query,
      [toWorker = links_.toWorker, query, source,
       done](backend::Outcome<std::vector<backend::Document>> outcome) {
        toWorker([=](SyncEngine& engine) {
          if (outcome.ok()) {
            try {
              engine.onServerResult(query, outcome.value());
            } catch (const CloudError& error) {
              engine.refuse(error, done);
              return;
            }
            engine.answer(query, false, done);
          } else if (outcome.error().code() == "unavailable" && source == Source::serverAndCache) {
            engine.answer(query, true, done);
          } else {
            engine.refuse(outcome.error(), done);
          }
        });
      });
}

void SyncEngine::listen(ListenerId id, std::string uid, Query query, ListenOptions options,
                        async::StreamController<QuerySnapshot> controller) {
  auto& listener =
      listeners_.try_emplace(id, std::move(uid), std::move(query), options, std::move(controller))
          .first->second;
  try {
    listener.results = runLocally(listener.query, options.serverTimestamps);
  } catch (const CloudError& error) {
    fail(listener, error);
    listeners_.erase(id);
    return;
  }
  // A watch opens only for a listener whose uid is the signed-in one.
  if (!token_.empty() && listener.uid == uid_) {
    listener.watch =
        backend_->watch(token_, listener.query.collectionPath,
                        [toWorker = links_.toWorker](std::vector<backend::DocumentChange> changes) {
                          toWorker([changes = std::move(changes)](SyncEngine& engine) mutable {
                            engine.onRemoteChanges(std::move(changes));
                          });
                        });
  }
  // What the cache holds shows at once; the backend's answer follows when it differs.
  deliver(listener);
  // The first snapshot comes from the cache and is already posted; the server query runs only when
  // the backend is reachable.
  if (!token_.empty() && backend_->reachable()) {
    sync(id);
  }
}

// The reply may arrive after `unlisten`, in which case it is dropped. On "unavailable" the
// listener stays and its results keep `fromCache` true; any other error, or a store failure, ends
// it.
void SyncEngine::sync(ListenerId id) {
  const auto found = listeners_.find(id);
  if (found == listeners_.end() || token_.empty()) {
    return;
  }
  backend_->runQuery(
      token_, found->second.query,
      [toWorker = links_.toWorker, id](backend::Outcome<std::vector<backend::Document>> outcome) {
        toWorker([id, outcome = std::move(outcome)](SyncEngine& engine) {
          const auto listener = engine.listeners_.find(id);
          if (listener == engine.listeners_.end()) {
            return;
          }
          auto& state = listener->second;
          try {
            if (outcome.ok()) {
              state.fromCache = false;
              // Brings this listener's results up to date along with every other listener's.
              engine.onServerResult(state.query, outcome.value());
            } else if (outcome.error().code() != "unavailable") {
              engine.fail(state, outcome.error());
              engine.unlisten(id);
              return;
            }
            engine.deliver(state);
          } catch (const CloudError& error) {
            engine.fail(state, error);
            engine.unlisten(id);
          }
        });
      });
}

// Stops the watch and drops the listener without closing its stream.
void SyncEngine::unlisten(ListenerId id) {
  const auto found = listeners_.find(id);
  if (found == listeners_.end()) {
    return;
  }
  if (found->second.watch != 0) {
    backend_->unwatch(found->second.watch);
  }
  listeners_.erase(found);
}

void SyncEngine::endListenersOf(const std::string& uid) {
  // Ids are collected first because `unlisten` erases from the map being walked.
  std::vector<ListenerId> ended;
  for (auto& [id, listener] : listeners_) {
    if (listener.uid == uid) {
      fail(listener, CloudError("permission-denied", "The user signed out"));
      ended.push_back(id);
    }
  }
  for (const auto id : ended) {
    unlisten(id);
  }
}

// Reruns every listener's query; `sync` itself returns when nobody is signed in.
void SyncEngine::resyncAll() {
  std::vector<ListenerId> ids;
  for (const auto& [id, listener] : listeners_) {
    ids.push_back(id);
  }
  for (const auto id : ids) {
    sync(id);
  }
}

void SyncEngine::onReachability(bool reachable) {
  if (reachable) {
    pump();
    resyncAll();
    return;
  }
  // Going offline marks every listener as showing cached data. Only listeners already delivered
  // are told, and only when they asked for metadata changes.
  for (auto& [id, listener] : listeners_) {
    listener.fromCache = true;
    if (listener.delivered) {
      deliver(listener);
    }
  }
}

void SyncEngine::evictIfNeeded() {
  if (store_.cachedBytes() <= cacheLimit_) {
    return;
  }
  // Paths with pending writes and paths shown by a live query are passed to the store so it can
  // spare them.
  std::set<std::string> pending;
  for (const auto& [path, batches] : pendingByPath_) {
    pending.insert(path);
  }
  std::set<std::string> keep;  // shown by a live query
  for (const auto& [id, listener] : listeners_) {
    for (const auto& entry : listener.results) {
      keep.insert(entry.path());
    }
  }
  try {
    store_.evict(cacheLimit_, pending, keep);
  } catch (const CloudError&) {
    // Eviction only saves space; the next change tries again.
  }
}

}  // namespace jw::cloud::sdk
