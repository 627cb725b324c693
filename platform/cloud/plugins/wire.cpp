/*
 * Converts between channel values and SDK types on the native side. The argument readers all go
 * through field, which throws PlatformError("invalid-argument") for a missing key or a value of
 * the wrong kind, and the query and write readers are built from them. Replies go out as whole
 * values or, for live snapshots, through writeSnapshot. writeSnapshot streams into an encoder and
 * replaces documents unchanged since the previous snapshot by their index there. replyError and
 * answer map any failure to a PlatformError, so every error reply carries a code.
 */
#include "platform/cloud/plugins/wire.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jw::cloud::plugins::wire {

namespace {

[[noreturn]] void badArgument(const std::string& what) {
  throw channels::PlatformError("invalid-argument", "Missing or malformed argument: " + what);
}

// One check covers absence and kind, so a null stored under the key fails the same as no key.
const Value& field(const Map& map, const char* key, Value::Kind kind) {
  const Value* value = map.find(key);
  if (value == nullptr || value->kind() != kind) {
    badArgument(key);
  }
  return *value;
}

}  // namespace

const Map& mapArgument(const Value& arguments, const char* what) {
  if (!arguments.isMap()) {
    badArgument(what);
  }
  return arguments.asMap();
}

const std::string& textField(const Map& map, const char* key) {
  return field(map, key, Value::Kind::text).asString();
}

bool flagField(const Map& map, const char* key) {
  return field(map, key, Value::Kind::boolean).asBool();
}

std::int64_t integerField(const Map& map, const char* key) {
  return field(map, key, Value::Kind::integer).asInt();
}

const Map& mapField(const Map& map, const char* key) {
  return field(map, key, Value::Kind::map).asMap();
}

const channels::List& listField(const Map& map, const char* key) {
  return field(map, key, Value::Kind::list).asList();
}

// Absent and null both mean no map, while any other non-map value still fails through field.
const Map* optionalMapField(const Map& map, const char* key) {
  const Value* value = map.find(key);
  if (value == nullptr || value->isNull()) {
    return nullptr;
  }
  return &field(map, key, Value::Kind::map).asMap();
}

// At most one ordering and one equality filter are read; other keys in the query are not looked
// at.
sdk::Query queryFrom(const Map& query) {
  sdk::Query result;
  result.collectionPath = textField(query, "path");
  if (const Map* order = optionalMapField(query, "orderBy")) {
    result.order = sdk::Query::Order{textField(*order, "field"), flagField(*order, "descending")};
  }
  if (const Map* where = optionalMapField(query, "where")) {
    // Any kind is accepted for the compared value, but the key must be present.
    const Value* value = where->find("isEqualTo");
    if (value == nullptr) {
      badArgument("isEqualTo");
    }
    result.filters.push_back(sdk::Query::Equal{textField(*where, "field"), *value});
  }
  return result;
}

// Path is required for every kind, and data only for set and update.
sdk::Write writeFrom(const Value& write) {
  const Map& map = mapArgument(write, "write");
  const std::string& kind = textField(map, "kind");
  sdk::Write result;
  result.path = textField(map, "path");
  if (kind == "set") {
    result.kind = sdk::Write::Kind::set;
  } else if (kind == "update") {
    result.kind = sdk::Write::Kind::update;
  } else if (kind == "delete") {
    result.kind = sdk::Write::Kind::remove;
    // Returns before data is read, so a delete needs no data field.
    return result;
  } else {
    badArgument("kind " + kind);
  }
  result.data = mapField(map, "data");
  return result;
}

sdk::Source sourceFrom(const std::string& name) {
  if (name == "serverAndCache")
    return sdk::Source::serverAndCache;
  if (name == "server")
    return sdk::Source::server;
  if (name == "cache")
    return sdk::Source::cache;
  // badArgument never returns, so no value is needed after it.
  badArgument("source " + name);
}

sdk::ServerTimestampBehavior serverTimestampsFrom(const std::string& name) {
  if (name == "none")
    return sdk::ServerTimestampBehavior::none;
  if (name == "estimate")
    return sdk::ServerTimestampBehavior::estimate;
  if (name == "previous")
    return sdk::ServerTimestampBehavior::previous;
  badArgument("serverTimestamps " + name);
}

// No user becomes null, the shape the client reads as signed out.
Value userValue(const std::optional<sdk::User>& user) {
  if (!user) {
    return nullptr;
  }
  return Map{{"uid", user->uid}, {"email", user->email}};
}

namespace {

// The full {path, data} entry of one document, used where no index replaces it.
Map documentValue(const sdk::DocumentSnapshot& doc) {
  Map entry;
  entry.append("path", doc.path());
  entry.append("data", doc.data());
  return entry;
}

// Per document of `snapshot`, its index in `previous` when it was sent there with the same data.
std::vector<std::optional<std::int64_t>> sentBefore(const sdk::QuerySnapshot& snapshot,
                                                    const sdk::QuerySnapshot& previous) {
  // The SDK shares the content of a document that did not change between its snapshots, so
  // the address of its data finds it while the previous snapshot is held.
  std::unordered_map<const Map*, std::int64_t> sent;
  sent.reserve(previous.docs.size());
  for (std::size_t i = 0; i < previous.docs.size(); ++i) {
    sent.emplace(&previous.docs[i].data(), static_cast<std::int64_t>(i));
  }
  // A document whose content is new may still hold the same data (a write acknowledged): found
  // by its path, only for such documents.
  std::unordered_map<std::string_view, std::int64_t> sentAt;
  std::vector<std::optional<std::int64_t>> indexes;
  indexes.reserve(snapshot.docs.size());
  for (const auto& doc : snapshot.docs) {
    // A match by address is taken without comparing the data.
    if (const auto found = sent.find(&doc.data()); found != sent.end()) {
      indexes.emplace_back(found->second);
      continue;
    }
    // The path map is built at the first document missed by address. When previous is empty the
    // map stays empty, and every miss gives no index.
    if (sentAt.empty()) {
      sentAt.reserve(previous.docs.size());
      for (std::size_t i = 0; i < previous.docs.size(); ++i) {
        // emplace keeps the first index when two previous documents share a path.
        sentAt.emplace(previous.docs[i].path(), static_cast<std::int64_t>(i));
      }
    }
    const auto found = sentAt.find(doc.path());
    // The data must also compare equal. For example, with previous [a, b] and snapshot [b at the
    // same address, a with new but equal data, c], the indexes are 1, 0 and none.
    if (found != sentAt.end() &&
        previous.docs[static_cast<std::size_t>(found->second)].data() == doc.data()) {
      indexes.emplace_back(found->second);
    } else {
      indexes.emplace_back(std::nullopt);
    }
  }
  return indexes;
}

}  // namespace

// Every document is written in full here, with no indexes.
Value snapshotValue(const sdk::QuerySnapshot& snapshot) {
  channels::List docs;
  docs.reserve(snapshot.docs.size());
  for (const auto& doc : snapshot.docs) {
    docs.emplace_back(documentValue(doc));
  }
  return Map{{"docs", std::move(docs)}};
}

void writeSnapshot(channels::Encoder& encoder, const sdk::QuerySnapshot& snapshot,
                   const sdk::QuerySnapshot* previous) {
  // Without a previous snapshot every slot is empty, so each document is written in full.
  const auto indexes = previous != nullptr
                           ? sentBefore(snapshot, *previous)
                           : std::vector<std::optional<std::int64_t>>(snapshot.docs.size());
  // Built once and reused on every call.
  static const std::string kDocs = "docs";
  static const std::string kPath = "path";
  static const std::string kData = "data";
  // The counts given to beginMap and beginList must match what follows: one key here, then one
  // element per document, either an index or a two-key map.
  encoder.beginMap(1);
  encoder.key(kDocs);
  encoder.beginList(snapshot.docs.size());
  for (std::size_t i = 0; i < snapshot.docs.size(); ++i) {
    if (indexes[i]) {
      encoder.value(Value(*indexes[i]));
      continue;
    }
    const auto& doc = snapshot.docs[i];
    encoder.beginMap(2);
    encoder.key(kPath);
    encoder.value(Value(doc.path()));
    encoder.key(kData);
    encoder.value(doc.data());
    encoder.end();
  }
  // Closes the list, then the outer map.
  encoder.end();
  encoder.end();
}

// Rethrowing lets the order of the catch clauses pick the most specific type. A PlatformError
// passes unchanged, an SDK CloudError keeps its code, a StateError becomes "failed-precondition",
// and anything else becomes "internal".
channels::PlatformError replyError(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const channels::PlatformError& error) {
    return error;
  } catch (const sdk::CloudError& error) {
    return channels::PlatformError(error.code(), error.message());
  } catch (const async::StateError& error) {
    return channels::PlatformError("failed-precondition", error.message());
  } catch (const std::exception& error) {
    return channels::PlatformError("internal", error.what());
  } catch (...) {
    return channels::PlatformError("internal", "unknown failure");
  }
}

async::Future<Value> answer(async::Future<Value> work) {
  std::exception_ptr failure;
  try {
    co_return co_await std::move(work);
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure is saved and thrown outside the catch block. For example, an SDK
  // CloudError("not-found", m) leaves as PlatformError("not-found", m).
  throw replyError(failure);
}

}  // namespace jw::cloud::plugins::wire
