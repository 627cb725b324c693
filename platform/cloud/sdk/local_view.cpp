/*
 * Builds the client's view of one document by laying the pending writes on its path, batch by
 * batch, over the cached remote version, and turns such a view into snapshot content. For each
 * top-level key whose new value holds a server-timestamp placeholder, applyToView records the
 * write's local time and the key's value from before the first such pending write. resolve later
 * uses that record to show each placeholder as null, as that local time, or as the earlier value.
 * The batches must come in order, since a remove followed by an update leaves the document absent
 * while a remove followed by a set revives it.
 */
#include "platform/cloud/sdk/local_view.h"

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/document_rules.h"
#include "platform/cloud/backend/field_merge.h"
#include "platform/cloud/backend/paths.h"

namespace jw::cloud::sdk {
namespace {

// Descends only into maps, so a placeholder inside any other kind of value is not seen and the key
// counts as plain.
bool holdsPlaceholder(const Value& value) {
  if (value.isServerTimestamp()) {
    return true;
  }
  if (value.isMap()) {
    for (const auto& [key, field] : value.asMap()) {
      if (holdsPlaceholder(field)) {
        return true;
      }
    }
  }
  return false;
}

// Rebuilds the map tree in key order with each placeholder swapped for `replacement`; values that
// are not maps come back unchanged.
Value replacePlaceholders(const Value& value, const Value& replacement) {
  if (value.isServerTimestamp()) {
    return replacement;
  }
  if (value.isMap()) {
    Map map;
    for (const auto& [key, field] : value.asMap()) {
      map.append(key, replacePlaceholders(field, replacement));  // the keys of a map are distinct
    }
    return Value(std::move(map));
  }
  return value;
}

void applyToView(ViewDocument& view, bool& exists, const backend::Write& write,
                 channels::Timestamp localTime) {
  // A remove also forgets pending times, so a later set starts fresh and a later update is
  // skipped.
  if (write.kind == backend::Write::Kind::remove) {
    exists = false;
    view.data = Map();
    view.pendingTimes.clear();
    return;
  }
  if (write.kind == backend::Write::Kind::update && !exists) {
    return;
  }
  // Data and pending times are moved out first: a set starts from an empty map with no pending
  // time, while an update puts both back before merging.
  std::map<std::string, ViewDocument::PendingTime> before = std::move(view.pendingTimes);
  const Map old = std::move(view.data);
  view.pendingTimes.clear();
  view.data = Map();
  if (write.kind == backend::Write::Kind::update) {
    view.data = old;
    view.pendingTimes = before;
  }
  // Built from the old data at most once per write, and only when a key has no earlier pending
  // time to take its previous value from.
  std::optional<backend::KeyIndex> oldKeys;  // only for fields that take a server time
  for (const auto& [key, value] : write.data) {
    // A plain value written to a key ends any pending server time on that key.
    if (!holdsPlaceholder(value)) {
      view.pendingTimes.erase(key);
      continue;
    }
    Value previous;
    // An earlier pending placeholder on the key keeps its remembered value, so after two
    // server-time writes in a row `previous` still shows the value from before the first one.
    if (const auto earlier = before.find(key); earlier != before.end()) {
      previous = earlier->second.previous;
    } else {
      if (!oldKeys) {
        oldKeys.emplace(old);
      }
      if (const auto at = oldKeys->position(key); at != backend::KeyIndex::npos) {
        previous = (old.begin() + static_cast<std::ptrdiff_t>(at))->second;
      }
    }
    view.pendingTimes[key] = ViewDocument::PendingTime{localTime, std::move(previous)};
  }
  backend::setFields(view.data, write.data);
  exists = true;
}

}  // namespace

std::optional<ViewDocument> viewOf(const std::string& path, std::optional<RemoteDocument> remote,
                                   const std::vector<const PendingBatch*>& batches) {
  ViewDocument view;
  view.path = path;
  bool exists = remote.has_value();
  if (remote) {
    view.data = std::move(remote->data);
  }
  // Any write on this path marks the view pending, even one that leaves the document absent.
  for (const PendingBatch* batch : batches) {
    for (const auto& write : *batch->writes) {
      if (write.path == path) {
        applyToView(view, exists, write, batch->localTime);
        view.hasPendingWrites = true;
      }
    }
  }
  if (!exists) {
    return std::nullopt;
  }
  return view;
}

std::shared_ptr<const DocumentSnapshot::Content> resolve(const ViewDocument& document,
                                                         ServerTimestampBehavior behavior) {
  auto content = std::make_shared<DocumentSnapshot::Content>();
  content->path = document.path;
  content->id = std::string(backend::lastSegment(document.path));
  content->hasPendingWrites = document.hasPendingWrites;
  if (document.pendingTimes.empty()) {
    content->data = document.data;
    return content;
  }
  // Keys keep their order; only keys with a pending time are rewritten.
  for (const auto& [key, value] : document.data) {
    const auto pending = document.pendingTimes.find(key);
    if (pending == document.pendingTimes.end()) {
      content->data.append(key, value);
      continue;
    }
    switch (behavior) {
      case ServerTimestampBehavior::none:
        content->data.append(key, replacePlaceholders(value, Value()));
        break;
      case ServerTimestampBehavior::estimate:
        content->data.append(key, replacePlaceholders(value, Value(pending->second.localTime)));
        break;
      // Only a top-level placeholder reads as the remembered value; placeholders nested inside a
      // map read as null.
      case ServerTimestampBehavior::previous:
        content->data.append(key, value.isServerTimestamp() ? pending->second.previous
                                                            : replacePlaceholders(value, Value()));
        break;
    }
  }
  return content;
}

std::shared_ptr<const DocumentSnapshot::Content> resolve(ViewDocument&& document,
                                                         ServerTimestampBehavior behavior) {
  // Pending placeholders must be rewritten key by key, so this case falls back to the copying
  // overload.
  if (!document.pendingTimes.empty()) {
    return resolve(static_cast<const ViewDocument&>(document), behavior);
  }
  auto content = std::make_shared<DocumentSnapshot::Content>();
  // The id is taken before the path is moved out.
  content->id = std::string(backend::lastSegment(document.path));
  content->path = std::move(document.path);
  content->data = std::move(document.data);
  content->hasPendingWrites = document.hasPendingWrites;
  return content;
}

}  // namespace jw::cloud::sdk
