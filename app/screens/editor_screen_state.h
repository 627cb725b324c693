#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/note.h"
#include "platform/async/future.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/state.h"
#include "screens/editor_screen.h"

namespace jotwell {

// The editor's working copy of the note and its save rules (editor_screen.cpp); the page it
// shows (editor_screen_view.cpp). Private to the editor. Event loop thread.
class EditorScreenState final : public jw::ui::State<EditorScreen> {
 public:
  jw::ui::Control build(jw::ui::BuildContext& context) override;

 protected:
  void setUp() override;
  void release() override;

 private:
  bool isNewNote() const { return !control().note.has_value(); }

  // True when the editor may close: nothing to write, a write already running, or a successful
  // write. False after a failed write, which it has shown.
  jw::async::Future<bool> _save();
  // Asks first; deletes the note and closes the page.
  jw::async::Future<void> _delete();
  void _toggleType();
  void _addTag();
  void _addChecklistItem();
  void _markDirty();
  bool _isEffectivelyEmpty() const;

  // The back arrow's and the Save button's way out: save, then close unless it failed.
  jw::async::Future<void> _saveAndClose();
  // Every pop attempt on the page; those not yet done save and close.
  void _onPopAttempt(bool popped);
  // The window is about to close: the back arrow's save, but true as soon as the write is in the
  // local cache, without waiting for the backend (which may be out of reach). A close request
  // while a write runs waits for that write to be stored.
  jw::async::Future<bool> _saveBeforeWindowCloses();
  // A change made by one of the page's controls: `change`, then a rebuild; the editor is dirty.
  template <class Change>
  void _edit(Change change) {
    change();
    _dirty = true;
    ++_edits;
    rebuild();
  }
  Note _noteToWrite() const;
  void _showSnackBar(std::string text);

  // The page (editor_screen_view.cpp).
  jw::ui::Control _appBar(jw::ui::BuildContext& context);
  jw::ui::Control _content(jw::ui::BuildContext& context);
  jw::ui::Control _checklist(jw::ui::BuildContext& context);
  jw::ui::Control _pipelineSection(jw::ui::BuildContext& context);
  jw::ui::Control _folderLine(jw::ui::BuildContext& context);
  jw::ui::Control _tagArea(jw::ui::BuildContext& context);
  jw::ui::Control _saveButton(jw::ui::BuildContext& context);

  std::string _id;
  jw::ui::TextController _title;
  jw::ui::TextController _body;
  jw::ui::TextController _tagInput;
  NoteType _type = NoteType::note;
  std::vector<ChecklistItem> _items;
  std::vector<std::string> _tags;
  std::optional<std::string> _folderId;
  std::optional<DateTime> _reminderAt;
  bool _pinned = false;
  std::optional<DateTime> _pipelineAddedAt;
  std::optional<PipelineStage> _pipelineStage;
  DateTime _createdAt = DateTime::fromMicrosecondsSinceEpoch(0);
  bool _dirty = false;
  bool _saving = false;
  // Whether the running write reached the local cache; none while no write runs.
  std::optional<jw::async::Future<bool>> _writeStored;
  std::optional<std::size_t> _focusIndex;
  // Counts every edit, so that a write knows whether the fields changed after it took them.
  std::uint64_t _edits = 0;
  // Moving the focus into the title or the body marks the editor dirty, as a click does.
  jw::ui::FocusNode _titleFocus;
  jw::ui::FocusNode _bodyFocus;
  std::vector<std::pair<jw::ui::Listenable*, jw::ui::ListenerId>> _listeners;
};

}  // namespace jotwell
