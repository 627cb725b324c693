/*
 * Keeps the editor's working copy and its save rules. setUp copies the note, or a new note's type
 * and creation time, into fields and hooks listeners that release later removes. Every edit sets
 * _dirty and bumps _edits. _save builds the note with _noteToWrite and writes it through the notes
 * service, and the close paths (_saveAndClose, _onPopAttempt, _saveBeforeWindowCloses) go through
 * _save to decide whether the page may go. _saving lets one write run at a time, _writeStored lets
 * a window close wait for the local cache only, and comparing _edits tells a write whether fields
 * changed while it ran.
 */
#include "screens/editor_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "models/clock.h"
#include "platform/async/errors.h"
#include "platform/os/uuid.h"
#include "platform/toolkit/material/dialogs/confirmation.h"
#include "platform/toolkit/material/feedback/snack_bar.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/providers/watch.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "screens/editor_screen_state.h"
#include "text/trim.h"

namespace jotwell {

using namespace jw::ui;

namespace {

// A fresh random id per item, so rows stay distinct even when their texts match.
ChecklistItem emptyItem() {
  return ChecklistItem{.id = jw::os::randomUuidV4(), .text = {}};
}

bool isBlank(std::string_view text) {
  return trim(text).empty();
}

// The lines of `body` that hold more than white space, trimmed; "\n" is the only separator.
std::vector<ChecklistItem> itemsFromLines(std::string_view body) {
  std::vector<ChecklistItem> items;
  std::size_t start = 0;
  // The "<=" lets an empty body or a trailing newline still visit the last, empty segment. For
  // "a\n\nb" the segments are "a", "" and "b", giving items a and b.
  while (start <= body.size()) {
    // find gives npos when no newline is left; min clamps it to the end of the body.
    const std::size_t end = std::min(body.find('\n', start), body.size());
    const std::string_view line = trim(body.substr(start, end - start));
    if (!line.empty()) {
      items.push_back(ChecklistItem{.id = jw::os::randomUuidV4(), .text = std::string(line)});
    }
    start = end + 1;
  }
  return items;
}

}  // namespace

std::unique_ptr<StateBase> EditorScreen::createState() const {
  return std::make_unique<EditorScreenState>();
}

void EditorScreenState::setUp() {
  const std::optional<Note>& note = control().note;
  // An existing note keeps its id, so the write replaces it; a new note gets one id here, so
  // repeated saves upsert the same note.
  _id = note ? note->id() : jw::os::randomUuidV4();
  if (note) {
    _title.setText(note->title());
    _body.setText(note->body());
    _type = note->type();
    _items = note->items();
    _tags = note->tags();
    _folderId = note->folderId();
    _reminderAt = note->reminderAt();
    _pinned = note->pinned();
    _pipelineAddedAt = note->pipelineAddedAt();
    _pipelineStage = note->pipelineStage();
    _createdAt = note->createdAt();
  } else {
    _type = control().type;
    _createdAt = now();
  }
  for (TextController* text : {&_title, &_body}) {
    _listeners.emplace_back(text, text->addListener([this] { _markDirty(); }));
  }
  // Gaining focus counts as an edit, so clicking into an existing note's title or body makes it
  // write on the way out even if no text changes.
  for (FocusNode* focus : {&_titleFocus, &_bodyFocus}) {
    _listeners.emplace_back(focus, focus->addListener([this, focus] {
      if (focus->hasFocus()) {
        _markDirty();
      }
    }));
  }
  // A new checklist starts with one empty item that its tile focuses.
  if (_type == NoteType::checklist && _items.empty() && isNewNote()) {
    _items.push_back(emptyItem());
    _focusIndex = 0;
  }
}

void EditorScreenState::release() {
  // Each entry pairs a listenable with the id its addListener returned in setUp.
  for (const auto& [listenable, id] : _listeners) {
    listenable->removeListener(id);
  }
}

void EditorScreenState::_markDirty() {
  _dirty = true;
  ++_edits;
}

// Whitespace-only text counts as empty, including every checklist item.
bool EditorScreenState::_isEffectivelyEmpty() const {
  return isBlank(_title.text()) && isBlank(_body.text()) &&
         std::ranges::all_of(_items, [](const ChecklistItem& i) { return isBlank(i.text); });
}

// Blank items are dropped and the title is trimmed, but the body is written as typed; updatedAt is
// the time of this write.
Note EditorScreenState::_noteToWrite() const {
  std::vector<ChecklistItem> items;
  std::ranges::copy_if(_items, std::back_inserter(items),
                       [](const ChecklistItem& i) { return !isBlank(i.text); });
  return Note(Note::Fields{.id = _id,
                           .title = std::string(trim(_title.text())),
                           .body = _body.text(),
                           .type = _type,
                           .items = std::move(items),
                           .tags = _tags,
                           .folderId = _folderId,
                           .reminderAt = _reminderAt,
                           .pinned = _pinned,
                           .pipelineAddedAt = _pipelineAddedAt,
                           .pipelineStage = _pipelineStage,
                           .createdAt = _createdAt,
                           .updatedAt = now()});
}

jw::async::Future<bool> EditorScreenState::_save() {
  // A save while another runs writes nothing and reports that the editor may close.
  if (_saving) {
    co_return true;
  }
  // A new note is judged by its content, so focusing a blank new note writes nothing; an existing
  // note by the dirty flag alone.
  if (isNewNote() ? _isEffectivelyEmpty() : !_dirty) {
    co_return true;
  }
  _saving = true;
  // The rebuild swaps the Save button for its progress form.
  rebuild();
  // Taken before any await and tested after it; when it reads false, no field, rebuild or snack
  // bar is touched.
  const InPlace inPlace = this->inPlace();
  const std::uint64_t editsWritten = _edits;
  std::exception_ptr failure;
  try {
    const Note note = _noteToWrite();
    const std::shared_ptr<const NotesService> service = read(context(), notesServiceProvider);
    const jw::cloud::WriteStages write = service->upsertNoteStaged(note);
    // Kept so that a window close can wait for the local cache instead of the backend's
    // acknowledgement.
    _writeStored = write.stored;
    co_await write.acknowledged;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!inPlace) {
    co_return failure == nullptr;
  }
  _writeStored.reset();
  // Edits made while the write ran are not in it: the editor stays dirty for them.
  if (failure != nullptr) {
    _showSnackBar("Save failed: " + jw::async::errorText(failure));
  } else if (_edits == editsWritten) {
    // Edits made while the write ran are not in it: the editor stays dirty for them.
    _dirty = false;
  }
  _saving = false;
  rebuild();
  co_return failure == nullptr;
}

jw::async::Future<void> EditorScreenState::_saveAndClose() {
  NavigatorController& navigator = NavigatorController::of(context());
  const InPlace inPlace = this->inPlace();
  std::uint64_t editsBefore = 0;
  bool mayClose = false;
  // Edits made while a write ran are not in it: they are written before the page closes.
  do {
    editsBefore = _edits;
    mayClose = co_await _save();
  } while (inPlace && mayClose && _edits != editsBefore);
  if (inPlace && mayClose) {
    navigator.pop();
  }
}

jw::async::Future<bool> EditorScreenState::_saveBeforeWindowCloses() {
  const jw::async::Future<bool> saved = _save();
  // This write, or the one already running; when it never reaches the cache, its save shows why.
  const jw::async::Future<bool> settled = _writeStored ? *_writeStored : saved;
  const bool mayClose = co_await settled;
  co_return mayClose;
}

void EditorScreenState::_onPopAttempt(bool popped) {
  // The guard never allows a pop, so a blocked attempt saves and pops from here.
  if (!popped) {
    (void)_saveAndClose();
  }
}

jw::async::Future<void> EditorScreenState::_delete() {
  NavigatorController& navigator = NavigatorController::of(context());
  const InPlace inPlace = this->inPlace();
  Confirmation what{
      .title = "Delete this note?", .message = "This cannot be undone.", .action = "Delete"};
  const std::optional<bool> confirmed = co_await showConfirmation(context(), std::move(what));
  // A dismissed dialog gives none and a refusal gives false; both leave the note alone.
  if (!inPlace || confirmed != true) {
    co_return;
  }
  std::exception_ptr failure;
  try {
    const std::shared_ptr<const NotesService> service = read(context(), notesServiceProvider);
    co_await service->deleteNote(_id);
  } catch (...) {
    failure = std::current_exception();
  }
  // Checked again because the page may have gone while the delete ran.
  if (!inPlace) {
    co_return;
  }
  if (failure != nullptr) {
    _showSnackBar("Delete failed: " + jw::async::errorText(failure));
  } else {
    navigator.pop();
  }
}

void EditorScreenState::_toggleType() {
  _edit([this] {
    if (_type == NoteType::note) {
      // The body's text stays in _body after conversion, hidden while the note is a checklist.
      _items = itemsFromLines(_body.text());
      if (_items.empty()) {
        _items.push_back(emptyItem());
        _focusIndex = 0;
      }
      _type = NoteType::checklist;
    } else {
      std::string body;
      bool first = true;
      // Items with empty text are left out; for instance "a", "" and "b" become the body "a\nb".
      for (const ChecklistItem& item : _items) {
        if (item.text.empty()) {
          continue;
        }
        if (!first) {
          body += '\n';
        }
        body += item.text;
        first = false;
      }
      _items.clear();
      _type = NoteType::note;
      _body.setText(std::move(body));
    }
  });
}

void EditorScreenState::_addTag() {
  const std::string tag(trim(_tagInput.text()));
  // A blank or duplicate tag only clears the field and does not mark the editor dirty.
  if (tag.empty() || std::ranges::find(_tags, tag) != _tags.end()) {
    _tagInput.clear();
    return;
  }
  _edit([&] {
    std::vector<std::string> tags = _tags;
    tags.push_back(tag);
    _tags = std::move(tags);
    _tagInput.clear();
  });
}

void EditorScreenState::_addChecklistItem() {
  _edit([this] {
    _items.push_back(emptyItem());
    // Focusing the new last row makes its tile autofocus on the rebuild that _edit triggers.
    _focusIndex = _items.size() - 1;
  });
}

void EditorScreenState::_showSnackBar(std::string text) {
  (void)showSnackBar(context(), SnackBar{.message = std::move(text)});
}

}  // namespace jotwell
