/*
 * Converts between codec maps on the wire and the backend's types. decodeMessage turns bytes into
 * a map, and the field helpers pull typed fields out of it. Each toValue/…From pair maps one
 * backend type to a map with fixed keys and back again. The …From functions check fields in order
 * and throw at the first bad one. Every failed check goes through malformed, so callers only ever
 * see CloudError("invalid-argument").
 */
#include "platform/cloud/wire/protocol.h"

#include "platform/engine/channels/codec.h"

namespace jw::cloud::wire {
namespace {

using backend::CloudError;
using channels::List;
using channels::Map;
using channels::Value;

// [[noreturn]] lets callers continue after a failed check without a value to return. For example,
// a missing "id" gives "Malformed message: \"id\" is missing".
[[noreturn]] void malformed(const std::string& why) {
  throw CloudError("invalid-argument", "Malformed message: " + why);
}

// The reference points into `map`, so it is valid only while that map lives.
const Value& field(const Map& map, const char* key) {
  const Value* value = map.find(key);
  if (value == nullptr) {
    malformed(std::string("\"") + key + "\" is missing");
  }
  return *value;
}

// For example, mistyped("path", "a text") reports "Malformed message: \"path\" is not a text".
[[noreturn]] void mistyped(const char* key, const char* kind) {
  malformed(std::string("\"") + key + "\" is not " + kind);
}

// `what` only names the value in the error. For list entries it is a role such as "filter", not a
// key.
const Map& asMap(const Value& value, const char* what) {
  if (!value.isMap()) {
    mistyped(what, "a map");
  }
  return value.asMap();
}

channels::Timestamp timestampField(const Map& map, const char* key) {
  const Value& value = field(map, key);
  if (!value.isTimestamp()) {
    mistyped(key, "a timestamp");
  }
  return value.asTimestamp();
}

// The wire name of remove is "delete", and writeFrom maps it back. The return after the switch
// only serves values outside the enum.
const char* kindName(backend::Write::Kind kind) {
  switch (kind) {
    case backend::Write::Kind::set:
      return "set";
    case backend::Write::Kind::update:
      return "update";
    case backend::Write::Kind::remove:
      return "delete";
  }
  return "set";
}

}  // namespace

channels::Bytes encodeMessage(const Map& message) {
  return channels::encode(message);
}

// Codec errors are rethrown through malformed, so no CodecError leaves this function.
Map decodeMessage(const channels::Bytes& bytes) {
  Value value;
  try {
    value = channels::decode(bytes);
  } catch (const channels::CodecError& error) {
    malformed(error.what());
  }
  if (!value.isMap()) {
    malformed("a message is a map");
  }
  return std::move(value.asMap());
}

const std::string& textField(const Map& map, const char* key) {
  const Value& value = field(map, key);
  if (!value.isString()) {
    mistyped(key, "a text");
  }
  return value.asString();
}

std::int64_t intField(const Map& map, const char* key) {
  const Value& value = field(map, key);
  if (!value.isInt()) {
    mistyped(key, "an integer");
  }
  return value.asInt();
}

const Map& mapField(const Map& map, const char* key) {
  return asMap(field(map, key), key);
}

const List& listField(const Map& map, const char* key) {
  const Value& value = field(map, key);
  if (!value.isList()) {
    mistyped(key, "a list");
  }
  return value.asList();
}

// A remove carries no "data" key, and writeFrom does not ask for one when the kind is "delete".
Value toValue(const backend::Write& write) {
  Map map{{"kind", kindName(write.kind)}, {"path", write.path}};
  if (write.kind != backend::Write::Kind::remove) {
    map.set("data", write.data);
  }
  return map;
}

backend::Write writeFrom(const Value& value) {
  const Map& map = asMap(value, "write");
  backend::Write write;
  const std::string& kind = textField(map, "kind");
  if (kind == "set") {
    write.kind = backend::Write::Kind::set;
  } else if (kind == "update") {
    write.kind = backend::Write::Kind::update;
  } else if (kind == "delete") {
    write.kind = backend::Write::Kind::remove;
  } else {
    malformed("unknown write kind \"" + kind + "\"");
  }
  write.path = textField(map, "path");
  if (write.kind != backend::Write::Kind::remove) {
    write.data = mapField(map, "data");
  }
  return write;
}

// "filters" is always written, even when empty, because queryFrom requires the list. "order" is
// written only when the query has one.
Value toValue(const backend::Query& query) {
  List filters;
  for (const auto& filter : query.filters) {
    filters.push_back(Map{{"field", filter.field}, {"value", filter.value}});
  }
  Map map{{"collection", query.collectionPath}, {"filters", std::move(filters)}};
  if (query.order) {
    map.set("order", Map{{"field", query.order->field}, {"descending", query.order->descending}});
  }
  return map;
}

// A filter's "value" may be of any type and is not checked. When "order" is present, its
// "descending" must be a boolean and its "field" a text.
backend::Query queryFrom(const Map& map) {
  backend::Query query;
  query.collectionPath = textField(map, "collection");
  for (const auto& filter : listField(map, "filters")) {
    const Map& entry = asMap(filter, "filter");
    query.filters.push_back(
        backend::Query::Equal{textField(entry, "field"), field(entry, "value")});
  }
  if (map.contains("order")) {
    const Map& order = mapField(map, "order");
    const Value& descending = field(order, "descending");
    if (!descending.isBool()) {
      mistyped("descending", "a boolean");
    }
    query.order = backend::Query::Order{textField(order, "field"), descending.asBool()};
  }
  return query;
}

Value toValue(const backend::Document& document) {
  return Map{{"path", document.path}, {"data", document.data}, {"updateTime", document.updateTime}};
}

backend::Document documentFrom(const Value& value) {
  const Map& map = asMap(value, "document");
  return backend::Document{textField(map, "path"), mapField(map, "data"),
                           timestampField(map, "updateTime")};
}

// A removed document is sent with "data" null. changeFrom requires the key but accepts null,
// leaving data empty.
Value toValue(const backend::DocumentChange& change) {
  Map map{{"path", change.path}, {"updateTime", change.updateTime}};
  map.set("data", change.data ? Value(*change.data) : Value());
  return map;
}

backend::DocumentChange changeFrom(const Value& value) {
  const Map& map = asMap(value, "change");
  backend::DocumentChange change{textField(map, "path"), std::nullopt,
                                 timestampField(map, "updateTime")};
  const Value& data = field(map, "data");
  if (!data.isNull()) {
    change.data = asMap(data, "data");
  }
  return change;
}

Value toValue(const backend::CommitResult& result) {
  List documents;
  for (const auto& change : result.documents) {
    documents.push_back(toValue(change));
  }
  return Map{{"commitTime", result.commitTime}, {"documents", std::move(documents)}};
}

// The commit time is read before the documents, so a bad "commitTime" is reported first.
backend::CommitResult commitResultFrom(const Value& value) {
  const Map& map = asMap(value, "result");
  backend::CommitResult result{timestampField(map, "commitTime"), {}};
  for (const auto& change : listField(map, "documents")) {
    result.documents.push_back(changeFrom(change));
  }
  return result;
}

// The account is flattened into "uid" and "email" next to "token"; sessionFrom nests them again.
Value toValue(const backend::Session& session) {
  return Map{
      {"uid", session.account.uid}, {"email", session.account.email}, {"token", session.token}};
}

backend::Session sessionFrom(const Value& value) {
  const Map& map = asMap(value, "session");
  return backend::Session{backend::Account{textField(map, "uid"), textField(map, "email")},
                          textField(map, "token")};
}

Value toValue(const CloudError& error) {
  return Map{{"code", error.code()}, {"message", error.message()}};
}

// Returns the error rather than throwing it, so the caller decides what to do with it.
CloudError errorFrom(const Value& value) {
  const Map& map = asMap(value, "error");
  return CloudError(textField(map, "code"), textField(map, "message"));
}

}  // namespace jw::cloud::wire
