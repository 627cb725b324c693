#include "services/notes_service.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "models/clock.h"
#include "services/signed_in_user.h"

namespace jotwell {

using jw::cloud::CollectionReference;
using jw::cloud::DocumentReference;
using jw::cloud::Map;
using jw::cloud::QuerySnapshot;

namespace {
// Only document changes, and a server time not yet confirmed reads as missing.
constexpr jw::cloud::SnapshotOptions kLiveOptions{
    .includeMetadataChanges = false, .serverTimestamps = jw::cloud::ServerTimestampBehavior::none};

// The board keys of a note put on the board (in ideas) or taken off it.
Map boardFields(bool add) {
  if (add) {
    return Map{{"pipelineAddedAt", jw::cloud::serverTimestamp()},
               {"pipelineStage", PipelineStage(PipelineStage::ideas).id()},
               {"updatedAt", jw::cloud::serverTimestamp()}};
  }
  return Map{{"pipelineAddedAt", nullptr},
             {"pipelineStage", nullptr},
             {"updatedAt", jw::cloud::serverTimestamp()}};
}

Map stageFields(PipelineStage stage) {
  return Map{{"pipelineStage", stage.id()}, {"updatedAt", jw::cloud::serverTimestamp()}};
}

// The note's document, its change time stamped now.
Map noteDocument(const Note& note) {
  Map data = note.toFirestore();
  data.set("updatedAt", now().toTimestamp());
  return data;
}

Map outOfFolderFields() {
  return Map{{"folderId", nullptr}};
}

// The notes of one stream's snapshots. A document the client shows unchanged shares its data
// with the snapshot before, so its note is taken from there instead of being read again.
class ReadNotes {
 public:
  NoteList from(const QuerySnapshot& snapshot) {
    auto notes = std::make_shared<std::vector<Note>>();
    notes->reserve(snapshot.docs.size());
    std::unordered_map<const Map*, Note> byData;
    byData.reserve(snapshot.docs.size());
    for (const auto& doc : snapshot.docs) {
      const auto found = byData_.find(&doc.data());
      Note note = found != byData_.end() && found->second.id() == doc.id()
                      ? found->second
                      : Note::fromFirestore(doc.id(), doc.data());
      byData.emplace(&doc.data(), note);
      notes->push_back(std::move(note));
    }
    // Held so that no other data can take an address that byData_ knows.
    snapshot_ = snapshot;
    byData_ = std::move(byData);
    return notes;
  }

 private:
  QuerySnapshot snapshot_;
  std::unordered_map<const Map*, Note> byData_;
};
}  // namespace

std::string NotesService::_uid() const {
  return signedInUid();
}

CollectionReference NotesService::_notesCol() const {
  return db_->collection("users/" + _uid() + "/notes");
}

CollectionReference NotesService::_foldersCol() const {
  return db_->collection("users/" + _uid() + "/folders");
}

jw::async::Stream<NoteList> NotesService::notesStream() const {
  return _notesCol()
      .orderBy("updatedAt", true)
      .snapshots(kLiveOptions)
      .map([read = std::make_shared<ReadNotes>()](const QuerySnapshot& snapshot) -> NoteList {
        return read->from(snapshot);
      });
}

jw::async::Stream<std::vector<Folder>> NotesService::foldersStream() const {
  return _foldersCol()
      .orderBy("name")
      .snapshots(kLiveOptions)
      .map([](const QuerySnapshot& snapshot) {
        std::vector<Folder> folders;
        folders.reserve(snapshot.docs.size());
        for (const auto& doc : snapshot.docs) {
          folders.push_back(Folder::fromFirestore(doc.id(), doc.data()));
        }
        return folders;
      });
}

jw::async::Future<void> NotesService::upsertNote(Note note) const {
  const DocumentReference ref = _notesCol().doc(note.id());
  co_await ref.set(noteDocument(note));
}

jw::cloud::WriteStages NotesService::upsertNoteStaged(Note note) const {
  try {
    return _notesCol().doc(note.id()).setStaged(noteDocument(note));
  } catch (...) {
    return jw::cloud::WriteStages{jw::async::readyFuture(false),
                                  jw::async::failedFuture<void>(std::current_exception())};
  }
}

jw::async::Future<void> NotesService::deleteNote(std::string id) const {
  return _notesCol().doc(std::move(id)).delete_();
}

jw::async::Future<void> NotesService::togglePipeline(std::string id, bool add) const {
  const DocumentReference ref = _notesCol().doc(std::move(id));
  co_await ref.update(boardFields(add));
}

jw::async::Future<void> NotesService::setPipelineStage(std::string id, PipelineStage stage) const {
  const DocumentReference ref = _notesCol().doc(std::move(id));
  co_await ref.update(stageFields(stage));
}

jw::async::Future<std::string> NotesService::createFolder(std::string name) const {
  const DocumentReference ref = _foldersCol().doc();
  const Folder folder{ref.id(), std::move(name), std::string(kDefaultFolderColor), now()};
  co_await ref.set(folder.toFirestore());
  co_return ref.id();
}

jw::async::Future<void> NotesService::deleteFolder(std::string folderId) const {
  jw::cloud::WriteBatch batch = db_->batch();
  // Both collections are taken now, so the whole operation serves one user.
  const CollectionReference notes = _notesCol();
  const DocumentReference folder = _foldersCol().doc(folderId);
  const QuerySnapshot inFolder = co_await notes.where("folderId", folderId).get();
  for (const auto& doc : inFolder.docs) {
    batch.update(doc.reference(), outOfFolderFields());
  }
  batch.delete_(folder);
  co_await batch.commit();
}

}  // namespace jotwell
