#pragma once

#include <string>
#include <vector>

#include "models/folder.h"
#include "models/note.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/cloud/client/cloud_database.h"

namespace jotwell {

// Reads and writes the signed-in user's notes (users/<uid>/notes/<note id>) and folders
// (users/<uid>/folders/<generated id>). The user is looked up on every call. Without one,
// notesStream, foldersStream and deleteNote throw jw::async::StateError("Not signed in") at the
// call; the other operations fail their result with it and write nothing. Failures of the
// database client reach the caller.
class NotesService {
 public:
  explicit NotesService(jw::cloud::CloudDatabase& db) : db_(&db) {}

  // The notes, newest change first, at every change; a snapshot holding a document that cannot
  // be read is an error event, and the stream goes on.
  jw::async::Stream<NoteList> notesStream() const;
  // The folders in the database's order of their names, at every change.
  jw::async::Stream<std::vector<Folder>> foldersStream() const;

  // Writes the whole note, its change time stamped now by the client clock.
  jw::async::Future<void> upsertNote(Note note) const;
  // upsertNote, also telling when the note is in the local cache.
  jw::cloud::WriteStages upsertNoteStaged(Note note) const;
  jw::async::Future<void> deleteNote(std::string id) const;
  // Puts the note on the board (in ideas) or takes it off, stamped by the server.
  jw::async::Future<void> togglePipeline(std::string id, bool add) const;
  jw::async::Future<void> setPipelineStage(std::string id, PipelineStage stage) const;
  // Completes with the new folder's generated id.
  jw::async::Future<std::string> createFolder(std::string name) const;
  // Takes the folder's notes out of it and deletes it, in one batch.
  jw::async::Future<void> deleteFolder(std::string folderId) const;

 private:
  std::string _uid() const;
  jw::cloud::CollectionReference _notesCol() const;
  jw::cloud::CollectionReference _foldersCol() const;

  jw::cloud::CloudDatabase* db_;
};

}  // namespace jotwell
