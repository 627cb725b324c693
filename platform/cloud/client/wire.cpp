/*
 * Reads the values the native side sends back into client types. Every shape check goes through
 * field or unexpected, which throw CloudException("internal") instead of an argument error.
 * snapshotFrom can read documents by index from the previous snapshot of the same stream, so
 * callers pass that snapshot back on each call.
 */
#include "platform/cloud/client/wire.h"

#include "platform/cloud/client/cloud_exception.h"

namespace jw::cloud::wire {

namespace {

[[noreturn]] void unexpected(const char* what) {
  throw CloudException("internal", std::string("the native side sent a malformed ") + what);
}

// A missing key and a key of the wrong kind fail in the same way.
const Value& field(const Map& map, const char* key, Value::Kind kind, const char* what) {
  const Value* value = map.find(key);
  if (value == nullptr || value->kind() != kind) {
    unexpected(what);
  }
  return *value;
}

}  // namespace

std::optional<User> userFrom(const Value& value) {
  // Null means no user is signed in and is not an error.
  if (value.isNull()) {
    return std::nullopt;
  }
  if (!value.isMap()) {
    unexpected("user");
  }
  const Map& map = value.asMap();
  return User{field(map, "uid", Value::Kind::text, "user").asString(),
              field(map, "email", Value::Kind::text, "user").asString()};
}

QuerySnapshot snapshotFrom(Value value, const QuerySnapshot* previous) {
  if (!value.isMap()) {
    unexpected("snapshot");
  }
  QuerySnapshot snapshot;
  Value* docs = value.asMap().find("docs");
  if (docs == nullptr || !docs->isList()) {
    unexpected("snapshot");
  }
  snapshot.docs.reserve(docs->asList().size());
  // The documents' data is taken out of the value, not copied: the value is this call's own.
  for (Value& doc : docs->asList()) {
    // An integer entry is an index into previous. With 3 previous documents, 2 reuses the last
    // one, while 3, -1 or any index with no previous snapshot fails.
    if (doc.isInt()) {
      const std::int64_t index = doc.asInt();
      if (previous == nullptr || index < 0 ||
          static_cast<std::uint64_t>(index) >= previous->docs.size()) {
        unexpected("snapshot");
      }
      // Reuses the previous snapshot's document entry as it stands.
      snapshot.docs.push_back(previous->docs[static_cast<std::size_t>(index)]);
      continue;
    }
    if (!doc.isMap()) {
      unexpected("snapshot");
    }
    Map& entry = doc.asMap();
    const std::string& path = field(entry, "path", Value::Kind::text, "snapshot").asString();
    Value* data = entry.find("data");
    if (data == nullptr || !data->isMap()) {
      unexpected("snapshot");
    }
    // Moves the data map out of the owned value. The path reference points into entry, and the
    // move touches only data.
    snapshot.docs.emplace_back(DocumentReference(path), std::move(data->asMap()));
  }
  return snapshot;
}

// serverAndCache falls through to the return after the switch, as would any value outside the
// enumerators.
const char* sourceName(Source source) {
  switch (source) {
    case Source::server:
      return "server";
    case Source::cache:
      return "cache";
    case Source::serverAndCache:
      break;
  }
  return "serverAndCache";
}

// Same layout as sourceName: none falls through to the final return.
const char* serverTimestampsName(ServerTimestampBehavior behavior) {
  switch (behavior) {
    case ServerTimestampBehavior::estimate:
      return "estimate";
    case ServerTimestampBehavior::previous:
      return "previous";
    case ServerTimestampBehavior::none:
      break;
  }
  return "none";
}

}  // namespace jw::cloud::wire
