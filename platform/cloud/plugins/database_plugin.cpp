/*
 * Bridges three database channels to the SDK. Plain calls on the method channel are parsed and
 * dispatched by handle, and handleCall and answer wrap them so that every failure returns as a
 * PlatformError. The snapshots channel opens one live query per listener and sends each snapshot,
 * writing unchanged documents as indexes into the snapshot sent just before. The writes channel
 * commits a batch in stages and reports each stage as an event. All handlers hold the SDK by raw
 * pointer until the destructor clears them.
 */
#include "platform/cloud/plugins/database_plugin.h"

#include <memory>
#include <optional>

#include "platform/cloud/plugins/wire.h"

namespace jw::cloud::plugins {

namespace {

using channels::Map;
using channels::MethodCall;
using channels::Value;

// Turns a finished write into a null reply; a failed write rethrows at the co_await.
async::Future<Value> completed(async::Future<void> write) {
  co_await std::move(write);
  co_return nullptr;
}

// Converts a one-time read into the full {docs} value, with no index sharing.
async::Future<Value> snapshotOf(async::Future<sdk::QuerySnapshot> read) {
  const sdk::QuerySnapshot snapshot = co_await std::move(read);
  co_return wire::snapshotValue(snapshot);
}

// Throws on the first malformed write, and the arguments are read before any commit call, so no
// part of a bad batch reaches the SDK.
std::vector<sdk::Write> writesFrom(const Map& arguments) {
  std::vector<sdk::Write> writes;
  for (const Value& write : wire::listField(arguments, "writes")) {
    writes.push_back(wire::writeFrom(write));
  }
  return writes;
}

async::Future<void> reportStages(sdk::StagedWrite write,
                                 std::shared_ptr<channels::EventSink> sink) {
  // A false stored result sends no "stored" event, but the acknowledgement is still awaited.
  const bool stored = co_await write.stored;
  if (stored) {
    sink->success(Value(wire::kStoredEvent));
  }
  // A failed acknowledgement becomes an error event instead of leaving the coroutine.
  try {
    co_await write.acknowledged;
    sink->success(Value(wire::kAcknowledgedEvent));
  } catch (...) {
    sink->error(wire::replyError(std::current_exception()));
  }
  // Sent after either outcome of the acknowledgement, so the listener sees its stream end.
  sink->endOfStream();
}

// Not a coroutine: argument errors and SDK calls happen during the call, before any future exists,
// and handleCall relies on this.
async::Future<Value> handle(sdk::Database& database, const MethodCall& call) {
  const Map& arguments = wire::mapArgument(call.arguments);
  // Each write name maps to one SDK call, and completed turns its future into a null reply.
  if (call.method == "set") {
    return completed(
        database.set(wire::textField(arguments, "path"), wire::mapField(arguments, "data")));
  }
  if (call.method == "update") {
    return completed(
        database.update(wire::textField(arguments, "path"), wire::mapField(arguments, "data")));
  }
  if (call.method == "delete") {
    return completed(database.remove(wire::textField(arguments, "path")));
  }
  // The whole batch is parsed before the commit call is made.
  if (call.method == "commit") {
    return completed(database.commit(writesFrom(arguments)));
  }
  if (call.method == "get") {
    return snapshotOf(database.get(wire::queryFrom(wire::mapField(arguments, "query")),
                                   wire::sourceFrom(wire::textField(arguments, "source"))));
  }
  if (call.method == "settings") {
    // Both fields are required, so a missing one fails the call before setSettings runs.
    database.setSettings(sdk::Settings{wire::flagField(arguments, "persistenceEnabled"),
                                       wire::integerField(arguments, "cacheSizeBytes")});
    return async::readyFuture(Value());
  }
  throw channels::PlatformError(channels::kNotImplemented, call.method);
}

// Synchronous failures of the SDK or of the arguments become failed futures, so that every
// failure takes the same road to the error reply.
async::Future<Value> handleCall(sdk::Database* database, MethodCall call) {
  try {
    return handle(*database, call);
  } catch (...) {
    return async::failedFuture<Value>(std::current_exception());
  }
}

// Each listener gets its own query subscription and its own record of the last snapshot sent.
std::function<void()> listen(sdk::Database& database, const Value& arguments,
                             std::shared_ptr<channels::EventSink> sink) {
  const Map& map = wire::mapArgument(arguments);
  sdk::ListenOptions options{wire::flagField(map, "includeMetadataChanges"),
                             wire::serverTimestampsFrom(wire::textField(map, "serverTimestamps"))};
  // The callbacks share this record, which holds the snapshot sent last. It is empty until the
  // first snapshot, so the first one is written in full.
  auto sent = std::make_shared<std::optional<sdk::QuerySnapshot>>();
  auto subscription =
      database.listen(wire::queryFrom(wire::mapField(map, "query")), options)
          .listen(
              [sink, sent](const sdk::QuerySnapshot& snapshot) {
                // The snapshot is encoded straight into the sink against the one sent before, then
                // kept as the reference for the next.
                sink->success([&](channels::Encoder& encoder) {
                  wire::writeSnapshot(encoder, snapshot, sent->has_value() ? &**sent : nullptr);
                });
                *sent = snapshot;
              },
              [sink](std::exception_ptr failure) { sink->error(wire::replyError(failure)); },
              [sink] { sink->endOfStream(); });
  // Cancelling the listen cancels the SDK subscription; mutable lets the captured copy be
  // cancelled.
  return [subscription]() mutable { subscription.cancel(); };
}

// A staged write cannot be called back: a cancelled listen only stops its events.
std::function<void()> follow(sdk::Database& database, const Value& arguments,
                             std::shared_ptr<channels::EventSink> sink) {
  (void)reportStages(database.commitStaged(writesFrom(wire::mapArgument(arguments))),
                     std::move(sink));
  // The returned canceller does nothing, and reportStages keeps the sink it was given.
  return [] {};
}

}  // namespace

DatabasePlugin::DatabasePlugin(channels::Messenger& messenger, sdk::Database& database)
    : methods_(messenger, wire::kDatabaseChannel),
      snapshots_(messenger, wire::kSnapshotsChannel),
      writes_(messenger, wire::kWritesChannel) {
  // The reply carries the future from handleCall, and answer turns its failures into a
  // PlatformError.
  methods_.setMethodCallHandler([database = &database](MethodCall call) {
    return wire::answer(handleCall(database, std::move(call)));
  });
  snapshots_.setListenHandler(
      [database = &database](Value arguments, std::shared_ptr<channels::EventSink> sink) {
        // A listen that cannot start, through a bad argument or an SDK failure, is refused with
        // the same error mapping the method channel uses.
        try {
          return listen(*database, arguments, std::move(sink));
        } catch (...) {
          throw wire::replyError(std::current_exception());
        }
      });
  // Each listen on this channel commits its own batch: one listen is one staged write.
  writes_.setListenHandler(
      [database = &database](Value arguments, std::shared_ptr<channels::EventSink> sink) {
        try {
          return follow(*database, arguments, std::move(sink));
        } catch (...) {
          throw wire::replyError(std::current_exception());
        }
      });
}

DatabasePlugin::~DatabasePlugin() {
  // Clearing the three handlers stops later messages from reaching the database pointer they
  // captured.
  methods_.setMethodCallHandler({});
  snapshots_.setListenHandler({});
  writes_.setListenHandler({});
}

std::unique_ptr<DatabasePlugin> registerDatabasePlugin(channels::Messenger& messenger,
                                                       sdk::Database& database) {
  // The caller keeps the plugin alive for as long as the channels should answer.
  return std::make_unique<DatabasePlugin>(messenger, database);
}

}  // namespace jw::cloud::plugins
