#include "providers/notes_provider.h"

#include <utility>
#include <vector>

#include "providers/auth_provider.h"
#include "providers/empty_lists.h"
#include "providers/folders_provider.h"
#include "providers/note_list_sorter.h"
#include "providers/note_order.h"
#include "providers/settings_provider.h"
#include "services/search_service.h"

namespace jotwell {
namespace {

using jw::state::ComputedProvider;
using jw::state::Ref;
using jw::state::SettableProvider;
using jw::state::StreamProvider;

// Whether a user is known. The notes list's inputs start afresh when it changes, so that a later
// sign-in (perhaps of someone else) never starts with a list narrowed by a search text its empty
// search box does not show.
const ComputedProvider<bool> userKnownProvider([](Ref& ref) {
  return knownUser(ref.watch(authStateProvider)).has_value();
});

// Whether the folder list has loaded and is empty: then no bar is shown that could undo a
// folder choice, so the choice is dropped.
const ComputedProvider<bool> noFolderLeftProvider([](Ref& ref) {
  const auto folders = ref.watch(foldersStreamProvider);
  return folders.hasData() && (*folders.valueOrNull())->empty();
});

}  // namespace

const ComputedProvider<std::shared_ptr<const NotesService>> notesServiceProvider([](Ref&) {
  return std::make_shared<const NotesService>(jw::cloud::CloudDatabase::instance());
});

const StreamProvider<NoteList> notesStreamProvider([](Ref& ref) -> jw::async::Stream<NoteList> {
  if (!knownUser(ref.watch(authStateProvider))) {
    return jw::async::Stream<NoteList>::fromValue(noNotes());
  }
  return ref.watch(notesServiceProvider)->notesStream();
});

const SettableProvider<std::string> searchQueryProvider([](Ref& ref) {
  ref.watch(userKnownProvider);
  return std::string();
});

const SettableProvider<std::optional<std::string>> folderFilterProvider(
    [](Ref& ref) -> std::optional<std::string> {
      ref.watch(userKnownProvider);
      ref.watch(noFolderLeftProvider);
      return std::nullopt;
    });

const ComputedProvider<NoteList> filteredNotesProvider(
    // One sorter per order, so that going back to an order starts from the list it sorted last.
    [sorters = std::make_shared<std::map<SortOrder, NoteListSorter>>()](Ref& ref) {
      const auto notes = ref.watch(notesStreamProvider);
      const std::string query = ref.watch(searchQueryProvider);
      const std::optional<std::string> folderId = ref.watch(folderFilterProvider);
      const SortOrder order = ref.watch(sortOrderProvider);
      if (!notes.hasData()) {
        return noNotes();
      }
      NoteList inFolder = *notes.valueOrNull();
      if (folderId) {
        std::vector<Note> kept;
        for (const Note& note : *inFolder) {
          if (note.folderId() == folderId) {
            kept.push_back(note);
          }
        }
        inFolder = std::make_shared<const std::vector<Note>>(std::move(kept));
      }
      const NoteList found = SearchService::filter(inFolder, query);
      return sorters->try_emplace(order, order).first->second.sorted(found);
    });

const ComputedProvider<NoteList> pipelineNotesProvider([](Ref& ref) {
  const auto notes = ref.watch(notesStreamProvider);
  if (!notes.hasData()) {
    return noNotes();
  }
  std::vector<Note> onBoard;
  for (const Note& note : **notes.valueOrNull()) {
    if (note.pipelineAddedAt()) {
      onBoard.push_back(note);
    }
  }
  sortPipelineNotes(onBoard);
  return NoteList(std::make_shared<const std::vector<Note>>(std::move(onBoard)));
});

const ComputedProvider<StageLists> pipelineByStageProvider([](Ref& ref) {
  const NoteList notes = ref.watch(pipelineNotesProvider);
  std::map<PipelineStage, std::vector<Note>> grouped;
  for (PipelineStage stage : PipelineStage::values()) {
    grouped[stage];
  }
  for (const Note& note : *notes) {
    grouped[note.pipelineStage().value_or(PipelineStage::ideas)].push_back(note);
  }
  std::map<PipelineStage, NoteList> lists;
  for (auto& [stage, stageNotes] : grouped) {
    lists.emplace(stage, std::make_shared<const std::vector<Note>>(std::move(stageNotes)));
  }
  return StageLists(std::make_shared<const std::map<PipelineStage, NoteList>>(std::move(lists)));
});

}  // namespace jotwell
