#include "platform/cloud/client/wire.h"

#include "platform/cloud/client/cloud_exception.h"

namespace jw::cloud::wire {

namespace {

[[noreturn]] void unexpected(const char* what) {
  throw CloudException("internal", std::string("the native side sent a malformed ") + what);
}

const Value& field(const Map& map, const char* key, Value::Kind kind, const char* what) {
  const Value* value = map.find(key);
  if (value == nullptr || value->kind() != kind) {
    unexpected(what);
  }
  return *value;
}

}  // namespace

std::optional<User> userFrom(const Value& value) {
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

QuerySnapshot snapshotFrom(const Value& value, const QuerySnapshot* previous) {
  if (!value.isMap()) {
    unexpected("snapshot");
  }
  QuerySnapshot snapshot;
  const auto& docs = field(value.asMap(), "docs", Value::Kind::list, "snapshot").asList();
  snapshot.docs.reserve(docs.size());
  for (const Value& doc : docs) {
    if (doc.isInt()) {
      const std::int64_t index = doc.asInt();
      if (previous == nullptr || index < 0 ||
          static_cast<std::uint64_t>(index) >= previous->docs.size()) {
        unexpected("snapshot");
      }
      snapshot.docs.push_back(previous->docs[static_cast<std::size_t>(index)]);
      continue;
    }
    if (!doc.isMap()) {
      unexpected("snapshot");
    }
    const Map& entry = doc.asMap();
    snapshot.docs.emplace_back(
        DocumentReference(field(entry, "path", Value::Kind::text, "snapshot").asString()),
        field(entry, "data", Value::Kind::map, "snapshot").asMap());
  }
  return snapshot;
}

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
