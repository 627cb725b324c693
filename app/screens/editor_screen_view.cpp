// The editor's page: what it shows for the present state and the edits its controls make.
#include <algorithm>

#include "models/clock.h"
#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/selection/drop_down_choice.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/drag/reorderable_column.h"
#include "platform/toolkit/widgets/navigation/pop_guard.h"
#include "platform/toolkit/widgets/navigation/window_close_guard.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/folders_provider.h"
#include "screens/editor_screen_state.h"
#include "widgets/checklist_item_tile.h"
#include "widgets/reminder_picker.h"

namespace jotwell {

using namespace jw::ui;

namespace {

// Horizontal margin shared by the fields, the sections and the save bar; the tag area's right side
// uses 8 less.
constexpr double kSideMargin = 16;

}  // namespace

// The pop guard blocks every pop, so the back request, Escape and the system's back reach
// _onPopAttempt and save first. The window guard makes closing wait on _saveBeforeWindowCloses.
// The save bar sits below the scroll view and stays in place while the content scrolls.
Control EditorScreenState::build(BuildContext& context) {
  return PopGuard{
      .allowsPop = false,
      .onPopAttempt = [this](bool popped) { _onPopAttempt(popped); },
      .child = WindowCloseGuard{
          .beforeClose = [this] { return _saveBeforeWindowCloses(); },
          .child =
              Scaffold{.appBar = _appBar(context),
                       .body = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                      .children = {
                                          Expanded{.child = ScrollView{.child = _content(context)}},
                                          _saveButton(context),
                                      }}}}};
}

// The actions follow the state: the pipeline button, pin, type conversion, and Delete only for a
// note that already exists.
Control EditorScreenState::_appBar(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> actions;
  // A note counts as on the pipeline exactly when it has an added time.
  if (_pipelineAddedAt) {
    actions.push_back(IconButton{.icon = icons::task_alt,
                                 .color = theme.colors.primary,
                                 .tooltip = "Remove from pipeline",
                                 .onPressed = [this] {
                                   // Leaving the pipeline clears both the added time and the
                                   // stage.
                                   _edit([this] {
                                     _pipelineAddedAt.reset();
                                     _pipelineStage.reset();
                                   });
                                 }});
  } else {
    actions.push_back(
        IconButton{.icon = icons::add_task, .tooltip = "Add to pipeline", .onPressed = [this] {
                     _edit([this] {
                       // Joining stamps the time now and starts at the ideas stage.
                       _pipelineAddedAt = now();
                       _pipelineStage = PipelineStage::ideas;
                     });
                   }});
  }
  actions.push_back(IconButton{.icon = _pinned ? icons::push_pin : icons::push_pin_outlined,
                               .tooltip = _pinned ? "Unpin" : "Pin",
                               .onPressed = [this] { _edit([this] { _pinned = !_pinned; }); }});
  const bool isNote = _type == NoteType::note;
  actions.push_back(IconButton{.icon = isNote ? icons::checklist : icons::notes,
                               .tooltip = isNote ? "Convert to checklist" : "Convert to note",
                               .onPressed = [this] { _toggleType(); }});
  if (!isNewNote()) {
    actions.push_back(IconButton{.icon = icons::delete_outline,
                                 .tooltip = "Delete",
                                 .onPressed = [this] { (void)_delete(); }});
  }
  // The back arrow saves before closing instead of popping directly.
  return AppBar{
      .leading =
          IconButton{.icon = icons::arrow_back, .onPressed = [this] { (void)_saveAndClose(); }},
      .title = isNewNote() ? "New" : "Edit",
      .actions = std::move(actions),
  };
}

Control EditorScreenState::_content(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> children;
  // The title's focus node is what lets a click into the field mark the editor dirty.
  children.push_back(Padding{.padding = EdgeInsets::symmetric(kSideMargin, 0),
                             .child = EditField{.controller = &_title,
                                                .focusNode = &_titleFocus,
                                                .look = FieldLook::borderless,
                                                .hint = "Title",
                                                .style = theme.text.titleLarge}});
  children.push_back(Divider{});
  // Only a plain note shows the body field; a checklist shows its items instead.
  if (_type == NoteType::note) {
    children.push_back(Padding{.padding = EdgeInsets::symmetric(kSideMargin, 0),
                               .child = EditField{.controller = &_body,
                                                  .focusNode = &_bodyFocus,
                                                  .look = FieldLook::borderless,
                                                  .hint = "Write something...",
                                                  .multiline = true,
                                                  .minLines = 5}});
  } else {
    children.push_back(_checklist(context));
  }
  children.push_back(Divider{});
  children.push_back(ReminderPicker{
      .value = _reminderAt,
      .onChanged = [this](std::optional<DateTime> v) { _edit([&] { _reminderAt = v; }); }});
  children.push_back(Divider{});
  // The stage section appears only while the note is on the pipeline.
  if (_pipelineAddedAt) {
    children.push_back(_pipelineSection(context));
    children.push_back(Divider{});
  }
  children.push_back(_folderLine(context));
  children.push_back(_tagArea(context));
  children.push_back(SizedBox{.height = 16});
  return Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                .mainAxisSize = MainAxisSize::min,
                .children = std::move(children)};
}

Control EditorScreenState::_checklist(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> rows;
  // Each row is keyed by its item's id rather than its position.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    rows.push_back(
        Row{.key = Key(_items[i].id),
            .children = {
                ReorderHandle{.child = Padding{.padding = EdgeInsets{.left = 8, .right = 4},
                                               .child = Icon{.icon = icons::drag_indicator,
                                                             .size = 18,
                                                             .color = theme.hint()}}},
                Expanded{.child = ChecklistItemTile{
                             .item = _items[i],
                             .onChanged =
                                 [this, i](ChecklistItem item) {
                                   // The index is fixed when the page is built. Clearing
                                   // _focusIndex stops later rebuilds from autofocusing a row
                                   // again.
                                   _edit([&] {
                                     _items[i] = std::move(item);
                                     _focusIndex.reset();
                                   });
                                 },
                             .onDelete =
                                 [this, i] {
                                   // Removes the row's item by its build-time index.
                                   _edit([&] {
                                     _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
                                   });
                                 },
                             .onSubmit = [this] { _addChecklistItem(); },
                             .autofocus = _focusIndex == i}},
            }});
  }
  return Column{
      .crossAxisAlignment = CrossAxisAlignment::stretch,
      .mainAxisSize = MainAxisSize::min,
      .children = {
          ReorderableColumn{
              .children = std::move(rows),
              .onReorder =
                  [this](std::size_t oldIndex, std::size_t newIndex) {
                    // The code reads newIndex as a slot counted before the moved item is taken
                    // out. Moving a to the end of [a,b,c,d] arrives as 0 to 4, becomes 3 here and
                    // gives [b,c,d,a]; 0 to 3 becomes 2 and gives [b,c,a,d].
                    if (oldIndex < newIndex) {
                      --newIndex;
                    }
                    _edit([&] {
                      ChecklistItem moved = std::move(_items[oldIndex]);
                      _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(oldIndex));
                      _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(newIndex),
                                    std::move(moved));
                    });
                  },
              .draggedRow = [](BuildContext& context, Control row) -> Control {
                const Theme& theme = Theme::of(context);
                BoxDecoration raised;
                raised.color = theme.colors.surfaceContainerHigh;
                raised.borderRadius = BorderRadius::all(8);
                raised.shadows = shadowsOf(Elevation::level3, theme.colors.shadow);
                return DecoratedBox{.decoration = std::move(raised), .child = std::move(row)};
              }},
          Padding{
              .padding = EdgeInsets{.left = 8, .top = 4, .bottom = 8},
              .child = Align{.alignment = Alignment::centerLeft(),
                             .child = TextButton{.label = "Add item",
                                                 .icon = Icon{.icon = icons::add, .size = 18},
                                                 .onPressed = [this] { _addChecklistItem(); }}}},
      }};
}

Control EditorScreenState::_pipelineSection(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> chips;
  // One chip per stage in the order of PipelineStage::values(). The bool is ignored, so tapping
  // the chosen chip keeps it chosen.
  for (const PipelineStage stage : PipelineStage::values()) {
    chips.push_back(
        ChoiceChip{.label = std::string(stage.label()),
                   .selected = _pipelineStage == stage,
                   .onSelected = [this, stage](bool) { _edit([&] { _pipelineStage = stage; }); }});
  }
  return Padding{
      .padding = EdgeInsets::symmetric(kSideMargin, 12),
      .child = Column{
          .crossAxisAlignment = CrossAxisAlignment::start,
          .mainAxisSize = MainAxisSize::min,
          .spacing = 8,
          .children = {
              Row{.spacing = 16,
                  .children = {Icon{.icon = icons::timeline, .color = theme.hint()},
                               Text{.text = "Pipeline stage", .style = theme.text.titleSmall}}},
              Wrap{.spacing = 8, .runSpacing = 8, .children = std::move(chips)},
          }}};
}

Control EditorScreenState::_folderLine(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  // Watching the folders rebuilds the page whenever the folder list changes.
  const auto folders = watch(context, foldersStreamProvider);
  // "No folder" stands for no id and is always the first item.
  std::vector<ChoiceItem<std::optional<std::string>>> items{{std::nullopt, "No folder"}};
  // While the folders load or have failed, or the list pointer is null, only "No folder" is
  // offered.
  if (const FolderList* list = folders.valueOrNull(); list != nullptr && *list != nullptr) {
    for (const Folder& folder : **list) {
      items.push_back({folder.id, folder.name});
    }
  }
  // An id that no listed folder has shows the first item, "No folder", and is kept.
  Control choice = DropDownChoice<std::optional<std::string>>{
      .value = _folderId,
      .items = std::move(items),
      .look = FieldLook::borderless,
      .onChanged = [this](const std::optional<std::string>& id) {
        _edit([&] { _folderId = id; });
      }};
  // The choice's own start padding lines its text up with the reminder's and the tags'.
  return Padding{
      .padding = EdgeInsets::symmetric(kSideMargin, 4),
      .child = Row{.spacing = 8,
                   .children = {Icon{.icon = icons::folder_outlined, .color = theme.hint()},
                                Expanded{.child = std::move(choice)}}}};
}

Control EditorScreenState::_tagArea(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> column;
  if (!_tags.empty()) {
    std::vector<Control> chips;
    for (const std::string& tag : _tags) {
      // The tag is captured by value; deleting removes every entry equal to it, and _addTag keeps
      // entries unique.
      chips.push_back(InputChip{.label = tag, .onDeleted = [this, tag] {
                                  _edit([&] {
                                    std::vector<std::string> kept;
                                    std::ranges::copy_if(_tags, std::back_inserter(kept),
                                                         [&](const auto& t) { return t != tag; });
                                    _tags = std::move(kept);
                                  });
                                }});
    }
    column.push_back(
        Padding{.padding = EdgeInsets{.top = 8},
                .child = Wrap{.spacing = 8, .runSpacing = 8, .children = std::move(chips)}});
  }
  // The add button and submitting the field both go through _addTag.
  column.push_back(
      EditField{.controller = &_tagInput,
                .look = FieldLook::borderless,
                .hint = "Add tag",
                .trailing = IconButton{.icon = icons::add, .onPressed = [this] { _addTag(); }},
                .dense = true,
                .onSubmitted = [this](const std::string&) { _addTag(); }});
  return Padding{
      .padding = EdgeInsets{.left = kSideMargin, .right = kSideMargin - 8},
      .child = Row{
          .crossAxisAlignment = CrossAxisAlignment::start,
          // The icon stands level with the first line: the chips' or else the field's.
          .children = {Padding{.padding = EdgeInsets{.top = _tags.empty() ? 8.0 : 12.0},
                               .child = Icon{.icon = icons::label_outline, .color = theme.hint()}},
                       SizedBox{.width = 16},
                       Expanded{.child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                .mainAxisSize = MainAxisSize::min,
                                                .children = std::move(column)}}}}};
}

// While saving, the button shows progress and has no press handler.
Control EditorScreenState::_saveButton(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  Control button =
      _saving ? Control(FilledButton{
                    .label = "Saving...",
                    .icon = CircularProgress{.size = 18, .strokeWidth = 2, .color = theme.hint()}})
              : Control(FilledButton{.label = "Save",
                                     .icon = Icon{.icon = icons::check, .size = 18},
                                     .onPressed = [this] { (void)_saveAndClose(); }});
  // The bar takes the theme's surface color behind the button.
  return Container{
      .padding = EdgeInsets::all(kSideMargin), .color = theme.colors.surface, .child = button};
}

}  // namespace jotwell
