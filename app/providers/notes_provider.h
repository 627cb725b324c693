#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "models/note.h"
#include "platform/state/computed_provider.h"
#include "platform/state/settable_provider.h"
#include "platform/state/stream_provider.h"
#include "services/notes_service.h"

namespace jotwell {

// Each stage's pipeline notes, iterated in board order; every stage is present.
using StageLists = std::shared_ptr<const std::map<PipelineStage, NoteList>>;

// The one notes service for the run, over the default app's database.
extern const jw::state::ComputedProvider<std::shared_ptr<const NotesService>> notesServiceProvider;

// The signed-in user's notes, most recently updated first, followed live; one constant empty
// list while nobody is signed in. Restarts at every change of the sign-in state.
extern const jw::state::StreamProvider<NoteList> notesStreamProvider;

// The search box's text; "" at start and again whenever a user comes or goes.
extern const jw::state::SettableProvider<std::string> searchQueryProvider;

// The chosen folder's id, or none for all folders. None at start, again whenever a user comes
// or goes, and whenever the loaded folder list is empty (a choice that no bar can undo).
extern const jw::state::SettableProvider<std::optional<std::string>> folderFilterProvider;

// The notes list: the notes of the chosen folder that match the search text, pinned first, then
// by the sort order. The constant empty list while the notes load or have failed.
extern const jw::state::ComputedProvider<NoteList> filteredNotesProvider;

// The notes on the pipeline board, pinned first, then the most recently added first; not
// narrowed by folder, search or sort order. The constant empty list while the notes load or
// have failed.
extern const jw::state::ComputedProvider<NoteList> pipelineNotesProvider;

// The pipeline notes under their stages (a note without one under ideas), in their order.
extern const jw::state::ComputedProvider<StageLists> pipelineByStageProvider;

}  // namespace jotwell
