// The editor's page: what it shows for the present state and the edits its controls make.
#include <algorithm>

#include "models/clock.h"
#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/drag/reorderable_column.h"
#include "platform/toolkit/widgets/navigation/pop_guard.h"
#include "platform/toolkit/widgets/overlay/menu.h"
#include "platform/toolkit/widgets/overlay/tooltip.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/folders_provider.h"
#include "screens/editor_screen_state.h"
#include "widgets/checklist_item_tile.h"
#include "widgets/hinted_text_field.h"
#include "widgets/reminder_picker.h"

namespace jotwell {

using namespace jw::ui;

namespace {

constexpr double kSideMargin = 16;

// The plain tip Material shows under a control the mouse rests on.
Control tip(const Theme& theme, const std::string& text) {
  return Container{
      .padding = EdgeInsets::symmetric(8, 4),
      .decoration =
          BoxDecoration{.color = theme.colors.inverseSurface, .borderRadius = BorderRadius::all(4)},
      .child = Text{.text = text,
                    .style = theme.text.bodySmall.merge({.color = theme.colors.inverseOnSurface})}};
}

Control withTooltip(const Theme& theme, const std::string& text, Control child) {
  return Tooltip{.tip = tip(theme, text), .child = std::move(child)};
}

Control iconLine(const Theme& theme, IconGlyph icon, Control rest) {
  return Padding{.padding = EdgeInsets::symmetric(kSideMargin, 4),
                 .child = Row{.children = {Icon{.icon = icon, .color = theme.hint()},
                                           SizedBox{.width = 16}, Expanded{.child = rest}}}};
}

// The folder choice: the shown item with a drop-down arrow; a press opens every item under it.
struct FolderChoice {
  std::vector<std::pair<std::optional<std::string>, std::string>> items{};  // value, name
  std::size_t shown = 0;
  ValueChanged<std::optional<std::string>> onChanged{};

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    return InkSurface{
        .content = theme.colors.onSurface,
        .radius = BorderRadius::all(4),
        .onTap = [items = items, shown = shown, onChanged = onChanged,
                  &context] { (void)open(context, items, shown, onChanged); },
        .child =
            SizedBox{.height = 48,
                     .child = Row{.children = {
                                      Expanded{.child = Text{.text = items[shown].second,
                                                             .style = theme.text.bodyLarge,
                                                             .maxLines = 1,
                                                             .ellipsis = true}},
                                      Icon{.icon = icons::arrow_drop_down, .color = theme.hint()},
                                  }}}};
  }

  static jw::async::Future<void> open(
      BuildContext& context, std::vector<std::pair<std::optional<std::string>, std::string>> items,
      std::size_t shown, ValueChanged<std::optional<std::string>> onChanged) {
    const Theme theme = *context.lookUp<Theme>();
    std::vector<MenuItem<std::optional<std::string>>> menu;
    for (const auto& [value, name] : items) {
      menu.push_back({value, [theme, name](bool highlighted) -> Control {
                        return Container{
                            .height = 48,
                            .padding = EdgeInsets::symmetric(12, 0),
                            .color = highlighted ? theme.colors.onSurface.withOpacity(0.08)
                                                 : theme.colors.surfaceContainer,
                            .alignment = Alignment::centerLeft(),
                            .child = Text{.text = name, .style = theme.text.bodyLarge}};
                      }});
    }
    const std::optional<Rect> anchor = context.windowRect();
    if (!anchor) {
      co_return;
    }
    const std::optional<std::optional<std::string>> chosen =
        co_await showMenu(context, *anchor, std::move(menu), shown);
    if (chosen) {
      onChanged(*chosen);
    }
  }
};

}  // namespace

Control EditorScreenState::build(BuildContext& context) {
  return PopGuard{.allowsPop = false,
                  .onPopAttempt = [this](bool popped) { _onPopAttempt(popped); },
                  .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                  .children = {
                                      _appBar(context),
                                      Expanded{.child = ScrollView{.child = _content(context)}},
                                      _saveButton(context),
                                  }}};
}

Control EditorScreenState::_appBar(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> actions;
  if (_pipelineAddedAt) {
    actions.push_back(withTooltip(
        theme, "Remove from pipeline",
        IconButton{.icon = icons::task_alt, .color = theme.colors.primary, .onPressed = [this] {
                     _edit([this] {
                       _pipelineAddedAt.reset();
                       _pipelineStage.reset();
                     });
                   }}));
  } else {
    actions.push_back(withTooltip(theme, "Add to pipeline",
                                  IconButton{.icon = icons::add_task, .onPressed = [this] {
                                               _edit([this] {
                                                 _pipelineAddedAt = now();
                                                 _pipelineStage = PipelineStage::ideas;
                                               });
                                             }}));
  }
  actions.push_back(
      withTooltip(theme, _pinned ? "Unpin" : "Pin",
                  IconButton{.icon = _pinned ? icons::push_pin : icons::push_pin_outlined,
                             .onPressed = [this] { _edit([this] { _pinned = !_pinned; }); }}));
  const bool isNote = _type == NoteType::note;
  actions.push_back(withTooltip(theme, isNote ? "Convert to checklist" : "Convert to note",
                                IconButton{.icon = isNote ? icons::checklist : icons::notes,
                                           .onPressed = [this] { _toggleType(); }}));
  if (!isNewNote()) {
    actions.push_back(withTooltip(
        theme, "Delete",
        IconButton{.icon = icons::delete_outline, .onPressed = [this] { (void)_delete(); }}));
  }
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
  children.push_back(Padding{.padding = EdgeInsets::symmetric(kSideMargin, 12),
                             .child = HintedTextField{.controller = &_title,
                                                      .focusNode = &_titleFocus,
                                                      .hint = "Title",
                                                      .style = theme.text.titleLarge}});
  children.push_back(Divider{});
  if (_type == NoteType::note) {
    children.push_back(Padding{.padding = EdgeInsets::symmetric(kSideMargin, 12),
                               .child = HintedTextField{.controller = &_body,
                                                        .focusNode = &_bodyFocus,
                                                        .hint = "Write something...",
                                                        .style = theme.text.bodyLarge,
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
                                   _edit([&] {
                                     _items[i] = std::move(item);
                                     _focusIndex.reset();
                                   });
                                 },
                             .onDelete =
                                 [this, i] {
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
                    if (oldIndex < newIndex) {
                      --newIndex;
                    }
                    _edit([&] {
                      ChecklistItem moved = std::move(_items[oldIndex]);
                      _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(oldIndex));
                      _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(newIndex),
                                    std::move(moved));
                    });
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
  const auto folders = watch(context, foldersStreamProvider);
  std::vector<std::pair<std::optional<std::string>, std::string>> items{
      {std::nullopt, "No folder"}};
  std::size_t shown = 0;
  if (const FolderList* list = folders.valueOrNull(); list != nullptr && *list != nullptr) {
    for (const Folder& folder : **list) {
      if (folder.id == _folderId) {
        shown = items.size();
      }
      items.emplace_back(folder.id, folder.name);
    }
  }
  return iconLine(theme, icons::folder_outlined,
                  FolderChoice{.items = std::move(items),
                               .shown = shown,
                               .onChanged = [this](std::optional<std::string> id) {
                                 _edit([&] { _folderId = std::move(id); });
                               }});
}

Control EditorScreenState::_tagArea(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  std::vector<Control> column;
  if (!_tags.empty()) {
    std::vector<Control> chips;
    for (const std::string& tag : _tags) {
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
  column.push_back(Row{
      .children = {
          Expanded{.child =
                       HintedTextField{.controller = &_tagInput,
                                       .hint = "Add tag",
                                       .style = theme.text.bodyMedium,
                                       .onSubmitted = [this](const std::string&) { _addTag(); }}},
          IconButton{.icon = icons::add, .onPressed = [this] { _addTag(); }},
      }});
  return Padding{
      .padding = EdgeInsets{.left = kSideMargin, .right = kSideMargin - 8},
      .child = Row{
          .crossAxisAlignment = CrossAxisAlignment::start,
          .children = {Padding{.padding = EdgeInsets{.top = 12},
                               .child = Icon{.icon = icons::label_outline, .color = theme.hint()}},
                       SizedBox{.width = 16},
                       Expanded{.child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                .mainAxisSize = MainAxisSize::min,
                                                .children = std::move(column)}}}}};
}

Control EditorScreenState::_saveButton(BuildContext& context) {
  const Theme& theme = Theme::of(context);
  Control button =
      _saving ? Control(FilledButton{
                    .label = "Saving...",
                    .icon = CircularProgress{.size = 18, .strokeWidth = 2, .color = theme.hint()}})
              : Control(FilledButton{.label = "Save",
                                     .icon = Icon{.icon = icons::check, .size = 18},
                                     .onPressed = [this] { (void)_saveAndClose(); }});
  return Container{
      .padding = EdgeInsets::all(kSideMargin), .color = theme.colors.surface, .child = button};
}

}  // namespace jotwell
