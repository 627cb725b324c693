/*
 * Maps one quick list onto the signed-in user's collection for its kind, looking the user up
 * through _col on every call. It turns each snapshot into items ordered by creation time, and
 * adds, ticks and deletes items.
 */
#include "services/quick_list_service.h"

#include <utility>

#include "services/signed_in_user.h"
#include "text/trim.h"

namespace jotwell {

using jw::cloud::CollectionReference;
using jw::cloud::DocumentReference;
using jw::cloud::Map;
using jw::cloud::QuerySnapshot;

namespace {
Map newItemFields(std::string text) {
  // createdAt is set by the server; with the stream's ServerTimestampBehavior::none, a new item's
  // time reads as missing until the server confirms it.
  return Map{
      {"text", std::move(text)}, {"done", false}, {"createdAt", jw::cloud::serverTimestamp()}};
}

Map doneFields(bool done) {
  return Map{{"done", done}};
}
}  // namespace

CollectionReference QuickListService::_col() const {
  return db_->collection("users/" + signedInUid() + "/" + std::string(kind_.collection()));
}

jw::async::Stream<std::vector<QuickItem>> QuickListService::stream() const {
  constexpr jw::cloud::SnapshotOptions kLiveOptions{
      .includeMetadataChanges = false,
      .serverTimestamps = jw::cloud::ServerTimestampBehavior::none};
  return _col().orderBy("createdAt").snapshots(kLiveOptions).map([](const QuerySnapshot& snapshot) {
    std::vector<QuickItem> items;
    items.reserve(snapshot.docs.size());
    for (const auto& doc : snapshot.docs) {
      items.push_back(QuickItem::fromFirestore(doc.id(), doc.data()));
    }
    return items;
  });
}

jw::async::Future<void> QuickListService::add(std::string text) const {
  // Trimmed here as well, so that no caller can store a blank or padded text.
  const std::string trimmed(trim(text));
  if (trimmed.empty()) {
    co_return;
  }
  // Inside the coroutine, _col's failure without a user fails the returned future instead of
  // throwing at the call.
  const CollectionReference items = _col();
  co_await items.add(newItemFields(trimmed));
}

jw::async::Future<void> QuickListService::setDone(std::string id, bool done) const {
  const DocumentReference ref = _col().doc(std::move(id));
  co_await ref.update(doneFields(done));
}

// Not a coroutine, so without a signed-in user, _col's exception escapes at the call itself.
jw::async::Future<void> QuickListService::delete_(std::string id) const {
  return _col().doc(std::move(id)).delete_();
}

}  // namespace jotwell
