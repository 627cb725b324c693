/*
 * Implements the database client as builders over method and event channels. References and
 * queries check their paths and fields locally, and every read or write goes through useDatabase,
 * which marks the database as used and sends pending settings before the first call. Plain writes
 * validate their data and await the reply; setStaged listens on the writes channel and splits its
 * events into a stored future and an acknowledged future. WriteBatch collects writes as maps and
 * records the first validation message instead of throwing, reporting it only at commit. Live
 * queries decode each event together with the previous snapshot.
 */
#include "platform/cloud/client/cloud_database.h"

#include "platform/cloud/client/client_state.h"
#include "platform/cloud/client/cloud_exception.h"
#include "platform/cloud/client/document_id.h"
#include "platform/cloud/client/document_rules.h"
#include "platform/cloud/client/paths.h"
#include "platform/cloud/client/wire.h"

namespace jw::cloud {

namespace {

using detail::ClientState;

[[noreturn]] void invalid(std::string why) {
  throw CloudException("invalid-argument", std::move(why));
}

async::Future<Value> callDatabase(std::string method, Value arguments) {
  // Runs before every database request, so the settings go out first and setSettings is locked
  // from then on.
  ClientState::get().useDatabase();
  return detail::callCloud(wire::kDatabaseChannel, std::move(method), std::move(arguments));
}

async::Future<void> write(std::string method, std::string path, std::optional<Map> data) {
  Map arguments{{"path", path}};
  if (data) {
    // Validation throws before anything is sent; a delete has no data and skips it.
    validateDocumentData(*data);
    arguments.set("data", std::move(*data));
  }
  co_await callDatabase(std::move(method), std::move(arguments));
}

async::Future<void> commitWrites(List writes, std::optional<std::string> invalidWrite) {
  // The first invalid write fails the commit before callDatabase runs, so nothing is sent and the
  // database is not marked used.
  if (invalidWrite) {
    invalid(*invalidWrite);
  }
  auto call = callDatabase("commit", Map{{"writes", std::move(writes)}});
  co_await std::move(call);
}

Value batchWrite(const char* kind, const DocumentReference& ref, std::optional<Map> data) {
  // Each write is a map of kind, path and, except for a delete, data, the shape both commit and
  // the writes channel take.
  Map write{{"kind", kind}, {"path", ref.path()}};
  if (data) {
    write.set("data", std::move(*data));
  }
  return write;
}

// Follows the events of a staged write's listen into its two futures. A listen that ends without
// an outcome (the native side went away) leaves `acknowledged` open, as a plain write's reply
// that never comes.
WriteStages followStages(channels::Messenger& messenger, Map arguments) {
  async::Completer<bool> stored;
  async::Completer<void> acknowledged;
  // Settles stored at most once: the first of a stored event, an acknowledged event, an error or
  // the end of the stream decides its value.
  const auto settleStored = [](async::Completer<bool>& stage, bool value) {
    if (!stage.isCompleted()) {
      stage.complete(value);
    }
  };
  (void)channels::EventChannel(messenger, wire::kWritesChannel)
      .receiveStream(std::move(arguments), detail::toCloudException)
      .listen(
          [stored, acknowledged, settleStored](const Value& event) mutable {
            // A stored event settles only stored; acknowledged waits for its own event.
            if (event == Value(wire::kStoredEvent)) {
              settleStored(stored, true);
            } else if (event == Value(wire::kAcknowledgedEvent) && !acknowledged.isCompleted()) {
              settleStored(stored, true);
              acknowledged.complete();
            }
          },
          [stored, acknowledged, settleStored](std::exception_ptr failure) mutable {
            // An error settles stored to false unless a stored event already made it true, and
            // fails acknowledged unless it already completed.
            settleStored(stored, false);
            if (!acknowledged.isCompleted()) {
              acknowledged.completeError(std::move(failure));
            }
          },
          [stored, settleStored]() mutable { settleStored(stored, false); });
  return WriteStages{stored.future(), acknowledged.future()};
}

WriteStages failedStages(std::exception_ptr failure) {
  // Used when validation or useDatabase throws in setStaged: stored is false, acknowledged fails
  // with that error, and nothing is sent.
  return WriteStages{async::readyFuture(false), async::failedFuture<void>(std::move(failure))};
}

async::Future<QuerySnapshot> getQuery(Value query, Source source) {
  auto call =
      callDatabase("get", Map{{"query", std::move(query)}, {"source", wire::sourceName(source)}});
  Value reply = co_await std::move(call);
  co_return wire::snapshotFrom(std::move(reply));
}

async::Future<DocumentReference> addDocument(DocumentReference ref, Map data) {
  // The id is generated before the write, so the reference returned names the document that was
  // set.
  co_await ref.set(std::move(data));
  co_return ref;
}

void requireFieldName(const std::string& field) {
  if (field.empty()) {
    invalid("A field name is empty");
  }
}

}  // namespace

Value serverTimestamp() {
  return Value(ServerTimestamp{});
}

DocumentReference::DocumentReference(std::string path) : path_(std::move(path)) {
  // A document path has an even number of segments: "users/u1" has two and its id is "u1", while
  // "users" has one and is refused.
  const auto segments = pathSegments(path_);
  if (segments.size() % 2 != 0) {
    invalid("Invalid document path \"" + path_ + "\": it names a collection");
  }
  id_ = std::string(segments.back());
}

async::Future<void> DocumentReference::set(Map data) const {
  return write("set", path_, std::move(data));
}

WriteStages DocumentReference::setStaged(Map data) const {
  try {
    validateDocumentData(data);
    channels::Messenger& messenger = ClientState::get().useDatabase();
    return followStages(messenger,
                        Map{{"writes", List{batchWrite("set", *this, std::move(data))}}});
  } catch (...) {
    return failedStages(std::current_exception());
  }
}

async::Future<void> DocumentReference::update(Map data) const {
  return write("update", path_, std::move(data));
}

async::Future<void> DocumentReference::delete_() const {
  return write("delete", path_, std::nullopt);
}

QueryDocumentSnapshot::QueryDocumentSnapshot(DocumentReference reference, Map data)
    : content_(std::make_shared<const Content>(Content{std::move(reference), std::move(data)})) {}

Query Query::orderBy(std::string field, bool descending) const {
  requireFieldName(field);
  // A second orderBy throws rather than replacing the first order.
  if (order_) {
    invalid("A query orders by one field only");
  }
  // Each builder returns a changed copy and leaves this query as it was, so one base query can be
  // refined several ways.
  Query query = *this;
  query.order_ = Order{std::move(field), descending};
  return query;
}

Query Query::where(std::string field, Value isEqualTo) const {
  requireFieldName(field);
  if (filter_) {
    invalid("A query has one equality filter only");
  }
  validateFilterValue(isEqualTo);
  Query query = *this;
  query.filter_ = Filter{std::move(field), std::move(isEqualTo)};
  return query;
}

Value Query::describe() const {
  // Carries the path and, only when set, orderBy and where; it is the query argument of both get
  // and snapshots.
  Map query{{"path", collectionPath_}};
  if (order_) {
    query.set("orderBy", Map{{"field", order_->field}, {"descending", order_->descending}});
  }
  if (filter_) {
    query.set("where", Map{{"field", filter_->field}, {"isEqualTo", filter_->value}});
  }
  return query;
}

async::Future<QuerySnapshot> Query::get(Source source) const {
  return getQuery(describe(), source);
}

async::Stream<QuerySnapshot> Query::snapshots(SnapshotOptions options) const {
  channels::Messenger& messenger = ClientState::get().useDatabase();
  Map arguments{{"query", describe()},
                {"includeMetadataChanges", options.includeMetadataChanges},
                {"serverTimestamps", wire::serverTimestampsName(options.serverTimestamps)}};
  return channels::EventChannel(messenger, wire::kSnapshotsChannel)
      .receiveStream(std::move(arguments), detail::toCloudException,
                     [previous = std::make_shared<QuerySnapshot>()](Value&& event) {
                       QuerySnapshot snapshot =
                           wire::snapshotFrom(std::move(event), previous.get());
                       *previous = snapshot;
                       return snapshot;
                     });
}

CollectionReference::CollectionReference(std::string path) : Query(std::move(path)) {
  const auto segments = pathSegments(collectionPath());
  // A collection path has an odd number of segments: "users" has one and "users/u1/posts" has
  // three, while "users/u1" is refused.
  if (segments.size() % 2 == 0) {
    invalid("Invalid collection path \"" + collectionPath() + "\": it names a document");
  }
  id_ = std::string(segments.back());
}

DocumentReference CollectionReference::doc() const {
  return DocumentReference(path() + "/" + newDocumentId());
}

DocumentReference CollectionReference::doc(std::string id) const {
  // Checked as a single segment so the path stays two segments longer than a document path, and
  // names a document.
  validateSegment(id);
  return DocumentReference(path() + "/" + id);
}

async::Future<DocumentReference> CollectionReference::add(Map data) const {
  return addDocument(doc(), std::move(data));
}

void WriteBatch::set(const DocumentReference& ref, Map data) {
  try {
    validateDocumentData(data);
  } catch (const CloudException& error) {
    // value_or keeps the first message: with two invalid writes, commit reports the first, and
    // each write is still appended.
    invalid_ = invalid_.value_or(error.message());
  }
  writes_.push_back(batchWrite("set", ref, std::move(data)));
}

void WriteBatch::update(const DocumentReference& ref, Map data) {
  try {
    validateDocumentData(data);
  } catch (const CloudException& error) {
    invalid_ = invalid_.value_or(error.message());
  }
  writes_.push_back(batchWrite("update", ref, std::move(data)));
}

void WriteBatch::delete_(const DocumentReference& ref) {
  // A delete carries no data, so there is nothing to validate.
  writes_.push_back(batchWrite("delete", ref, std::nullopt));
}

async::Future<void> WriteBatch::commit() {
  if (committed_) {
    return async::failedFuture<void>(std::make_exception_ptr(
        CloudException("failed-precondition", "A write batch can only be committed once")));
  }
  // Marked before the writes are handed off, so a second commit fails even while the first one is
  // still pending.
  committed_ = true;
  return commitWrites(std::move(writes_), std::move(invalid_));
}

CloudDatabase& CloudDatabase::instance() {
  static CloudDatabase database;
  return database;
}

void CloudDatabase::setSettings(Settings settings) {
  // For example, 1048575 is refused and 1048576 accepted; -1 means unlimited, and any other
  // negative size is refused as below 1 MiB.
  if (settings.cacheSizeBytes != kCacheSizeUnlimited && settings.cacheSizeBytes < 1048576) {
    invalid("The cache size must be at least 1 MiB, or kCacheSizeUnlimited");
  }
  auto& state = ClientState::get();
  // Once any database call has run, the settings stay fixed until reset.
  if (state.databaseUsed) {
    throw CloudException("failed-precondition",
                         "The settings cannot be changed once the database is in use");
  }
  state.settings = settings;
}

Settings CloudDatabase::settings() const {
  return ClientState::get().settings;
}

}  // namespace jw::cloud
