/*
 * Builds the home screen: a tab controller over four fixed tabs, keyboard shortcuts mapped to
 * intents, and a Notes tab with search, folder chips and a swipe-to-delete list. HomeScreenState
 * owns the tab controller, the search text controller and the search focus node, and hands the
 * last two to NotesTab by pointer, so the search text survives tab switches and a shortcut action
 * can reach the focus node. Note operations flow back from the tabs as callbacks that read the
 * notes service when they are called and await it. build indexes the tab list with the
 * controller's index, so it relies on setUp having created both.
 */
#include "screens/home_screen.h"

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/errors.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/dialogs/confirmation.h"
#include "platform/toolkit/material/feedback/snack_bar.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/floating_button.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/tabs/tab_bar.h"
#include "platform/toolkit/material/tabs/tab_controller.h"
#include "platform/toolkit/material/tabs/tab_views.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/drag/dismissible.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/focus/shortcuts.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "screens/editor_screen.h"
#include "screens/folders_screen.h"
#include "screens/quick_list_screen.h"
#include "screens/settings_screen.h"
#include "widgets/folder_filter_bar.h"
#include "widgets/note_card.h"
#include "widgets/pipeline_board.h"

namespace jotwell {
namespace {

using namespace jw::ui;
using jw::async::Future;

using NoteAction = std::function<Future<void>(Note)>;
using OpenNote = std::function<void(BuildContext&, Note)>;

// The home screen's tabs, in the order of the bar and of the bodies.
enum class TabSpec { pipeline, todo, groceries, notes };
// The same order feeds tabOf and _buildBody, so a tab's label and its body always sit at the same
// index.
constexpr std::array<TabSpec, 4> kTabSpecs{TabSpec::pipeline, TabSpec::todo, TabSpec::groceries,
                                           TabSpec::notes};

// Notes breaks out of the switch and takes the return after it, so every path returns a tab.
Tab tabOf(TabSpec spec) {
  switch (spec) {
    case TabSpec::pipeline:
      return {.icon = icons::timeline, .label = "Pipeline"};
    case TabSpec::todo:
      return {.icon = icons::check_circle_outline, .label = "To-Do"};
    case TabSpec::groceries:
      return {.icon = icons::shopping_cart, .label = "Groceries"};
    case TabSpec::notes:
      break;
  }
  return {.icon = icons::notes, .label = "Notes"};
}

// Carries the type chosen by the shortcut; Ctrl+N and Ctrl+L map to two instances that differ only
// in this type.
struct NewNoteIntent final : Intent {
  explicit NewNoteIntent(NoteType type) : type(type) {}
  NoteType type;
};
struct FocusSearchIntent final : Intent {};

// The floating buttons' height and their margin, and a gap above them.
constexpr double kFabRoom = 56 + 16 + 16;

// What the notes tab shows when its list is empty.
struct NotesEmpty {
  Key key{};
  // True when the search box has text. It switches the icon and wording between a no-matches
  // message and a first-use message.
  bool searching = false;

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    TextStyle second = theme.text.bodyMedium;
    second.color = theme.hint();
    return Center{.child = Column{
                      .mainAxisSize = MainAxisSize::min,
                      .spacing = 8,
                      .children = {
                          Icon{.icon = searching ? icons::search_off : icons::note_outlined,
                               .size = 64,
                               .color = theme.hint()},
                          Text{.text = searching ? "No matches" : "No notes yet",
                               .style = theme.text.titleMedium},
                          Text{.text = searching ? "Try a different search" : "Tap + to create one",
                               .style = second},
                      }}};
  }
};

// The Notes tab: the search box, the folder chips and the notes list, whose rows are swiped
// from right to left to delete their note after a confirmation.
struct NotesTab {
  Key key{};
  // Points into HomeScreenState. Every NotesTab built by _buildBody sets it, and this tab's state
  // reads and clears it without owning it.
  TextController* searchCtl = nullptr;
  FocusNode* searchFocus = nullptr;
  NoteAction onTogglePipeline{};
  OpenNote onOpen{};
  NoteAction onDelete{};

  std::unique_ptr<StateBase> createState() const;
};

class NotesTabState final : public State<NotesTab> {
 public:
  // Rebuilds when the notes stream changes; the filtered list is watched separately in listArea.
  Control build(BuildContext& context) override {
    const auto notes = watch(context, notesStreamProvider);
    return Column{
        .crossAxisAlignment = CrossAxisAlignment::stretch,
        .children = {
            Padding{.padding = EdgeInsets{.left = 12, .top = 12, .right = 12, .bottom = 4},
                    .child = searchBox(context)},
            FolderFilterBar{},
            Expanded{.child = listArea(context, notes)},
        }};
  }

 private:
  Control searchBox(BuildContext& context) {
    // The scope is captured by address because both callbacks run after this build. Each sets
    // searchQueryProvider and then rebuilds, because this build reads straight from the controller
    // whether the clear button shows.
    jw::state::RootScope* scope = &scopeOf(context);
    Control clear;
    // The clear button exists only while there is text. Typing "a" makes it appear on the next
    // rebuild, and clearing removes it again.
    if (!control().searchCtl->text().empty()) {
      clear = IconButton{.icon = icons::close, .compact = true, .onPressed = [this, scope] {
                           // The controller and the query are cleared together, so the box and the
                           // filter stay in step.
                           control().searchCtl->clear();
                           scope->set(searchQueryProvider, std::string());
                           rebuild();
                         }};
    }
    return EditField{.controller = control().searchCtl,
                     .focusNode = control().searchFocus,
                     .look = FieldLook::rounded,
                     .hint = "Search notes",
                     .leadingIcon = icons::search,
                     .trailing = std::move(clear),
                     .dense = true,
                     .onChanged = [this, scope](const std::string& text) {
                       scope->set(searchQueryProvider, text);
                       rebuild();
                     }};
  }

  Control listArea(BuildContext& context, const jw::state::AsyncValue<NoteList>& notes) {
    // Checked in this order: loading, then error. Only after both is the filtered list watched.
    if (notes.isLoading()) {
      return Center{.child = CircularProgress{}};
    }
    if (notes.hasError()) {
      return Center{.child = Text{.text = "Failed to load notes:\n" + notes.errorText(),
                                  .align = TextAlign::center}};
    }
    const NoteList shown = watch(context, filteredNotesProvider);
    if (shown->empty()) {
      // Tells a search that found nothing apart from having no notes, judged by the box's text.
      return NotesEmpty{.searching = !control().searchCtl->text().empty()};
    }
    return LazyList{.rowCount = shown->size(),
                    .rowBuilder = [this, shown](BuildContext& row, std::size_t i) {
                      // i + 1 == size marks the last row. With 5 notes, only i = 4 gets the extra
                      // bottom padding.
                      return this->row(row, (*shown)[i], i + 1 == shown->size());
                    }};
  }

  // The last row leaves room under it for the floating buttons, so that its card can be
  // scrolled clear of them.
  Control row(BuildContext& context, const Note& note, bool last) {
    const Theme& theme = Theme::of(context);
    // The row's context, captured by address for onOpen, so the editor is pushed from the row.
    BuildContext* rowContext = &context;
    // With no entry for this note the swipe's key is 0. After the first settled deletion it is 1,
    // and after a second it is 2.
    const auto attempt = attempts_.find(note.id());
    return Padding{
        .key = Key(note.id()),
        .padding = EdgeInsets{.left = 12, .top = 4, .right = 12, .bottom = last ? kFabRoom : 4},
        // A row whose deletion has settled is built afresh, so it never stays swiped away while
        // its note is still listed.
        .child = Dismissible{
            .key = Key(static_cast<std::int64_t>(attempt != attempts_.end() ? attempt->second : 0)),
            .direction = DismissDirection::endToStart,
            .background = deleteBackground(theme),
            .confirm = [this, note] { return confirmDelete(note); },
            .onDismissed = [this, note] { (void)deleteNote(note); },
            .child =
                NoteCard{
                    .note = note,
                    .onOpen = [open = control().onOpen, rowContext,
                               note] { open(*rowContext, note); },
                    .onTogglePipeline = [toggle = control().onTogglePipeline,
                                         note] { (void)toggle(note); },
                }}};
  }

  // Static because it depends only on the theme. It is the error-coloured card with a
  // right-aligned bin that shows as the card slides left.
  static Control deleteBackground(const Theme& theme) {
    BoxDecoration box;
    box.color = theme.colors.error;
    box.borderRadius = BorderRadius::all(12);
    return DecoratedBox{
        .decoration = std::move(box),
        .child = Align{.alignment = Alignment::centerRight(),
                       .child = Padding{
                           .padding = EdgeInsets{.right = 20},
                           .child = Icon{.icon = icons::delete_, .color = theme.colors.onError}}}};
  }

  // An untitled note is called "this note", giving the title Delete "this note"?. A dialog closed
  // without an answer counts as no, so confirm returns false.
  Future<bool> confirmDelete(Note note) {
    const std::string name = note.title().empty() ? "this note" : note.title();
    // Built and asked before the wait: g++ 12 mishandles aggregate temporaries in a co_await.
    Confirmation what{.title = "Delete \"" + name + "\"?",
                      .message = "This cannot be undone.",
                      .action = "Delete"};
    Future<std::optional<bool>> asked = showConfirmation(context(), std::move(what));
    const std::optional<bool> answer = co_await std::move(asked);
    co_return answer.value_or(false);
  }

  // Deletes the dismissed row's note; when that fails the row comes back and a snack bar says
  // why.
  Future<void> deleteNote(Note note) {
    // Taken before the wait so that, if the tab is gone when the delete settles, nothing touches
    // its state or context.
    const InPlace inPlace = this->inPlace();
    std::exception_ptr failure;
    try {
      // Failures are caught and held, not thrown, so the row can be rebuilt first and the snack
      // bar shown after.
      co_await control().onDelete(note);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!inPlace) {
      co_return;
    }
    // Bumped whether or not the delete failed. On failure, the new key makes the swiped-away row
    // come back.
    ++attempts_[note.id()];
    rebuild();
    if (failure) {
      (void)showSnackBar(context(),
                         SnackBar{.message = "Delete failed: " + jw::async::errorText(failure)});
    }
  }

  // How often each note's deletion has settled, by note id: the key of its row's swipe.
  std::map<std::string, long> attempts_;
};

std::unique_ptr<StateBase> NotesTab::createState() const {
  return std::make_unique<NotesTabState>();
}

class HomeScreenState final : public State<HomeScreen> {
 public:
  Control build(BuildContext& context) override {
    // Keeps the notes followed on every tab, so that the lists are ready when a tab shows them.
    listen(context, notesStreamProvider, [](const jw::state::AsyncValue<NoteList>&) {});
    // The controller's index selects from the tab list; current decides whether the floating
    // buttons show.
    const TabSpec current = _tabSpecs[_tabs->index()];

    // Ctrl with n, l or f. Each maps to an intent object, and the ActionMap below turns that
    // intent into a call on this state.
    ShortcutMap map{
        {KeyCombination::control(keys::letter('n')),
         std::make_shared<NewNoteIntent>(NoteType::note)},
        {KeyCombination::control(keys::letter('l')),
         std::make_shared<NewNoteIntent>(NoteType::checklist)},
        {KeyCombination::control(keys::letter('f')), std::make_shared<FocusSearchIntent>()},
    };
    ActionMap actions;
    actions.on<NewNoteIntent>([this](const NewNoteIntent& intent) { _newNote(intent.type); });
    actions.on<FocusSearchIntent>(
        [this](const FocusSearchIntent&) { _searchFocus.requestFocus(); });

    std::vector<Tab> tabs;
    std::vector<Control> bodies;
    // Every tab's body is built on each build, not only the visible one, so TabViews gets one body
    // per tab in bar order.
    for (const TabSpec spec : _tabSpecs) {
      tabs.push_back(tabOf(spec));
      bodies.push_back(_buildBody(spec));
    }
    return Shortcuts{
        .map = std::move(map),
        .actions = std::move(actions),
        .child = Focus{
            .autofocus = true,
            .child = Scaffold{
                .appBar =
                    AppBar{.title = "Jotwell",
                           .actions = _appBarActions(),
                           .bottom = TabBar{.controller = _tabs.get(), .tabs = std::move(tabs)}},
                .body = TabViews{.controller = _tabs.get(), .views = std::move(bodies)},
                .floatingButtons = current == TabSpec::notes ? _fab() : std::vector<Control>{},
            }}};
  }

 protected:
  // The controller starts at index 0, the Pipeline tab. Its listener rebuilds, so the floating
  // buttons follow the selected tab.
  void setUp() override {
    _tabSpecs.assign(kTabSpecs.begin(), kTabSpecs.end());
    _tabs = std::make_unique<TabController>(_tabSpecs.size(), 0);
    tabListener_ = _tabs->addListener([this] {
      // A listener call after the state has left the tree is ignored.
      if (stillInPlace()) {
        rebuild();
      }
    });
  }
  // The listener is removed while the controller still exists, before the controller is freed.
  void release() override {
    _tabs->removeListener(tabListener_);
    _tabs.reset();
  }

 private:
  // Opens an empty editor of the given type; the shortcuts and the floating buttons both use it.
  void _newNote(NoteType type) {
    (void)NavigatorController::of(context()).push(
        Route{.builder = [type](BuildContext&) { return Control(EditorScreen{.type = type}); }});
  }

  // Static so it can be handed out as a plain function pointer. It pushes from the context its
  // caller passes, not from this state's context.
  static void _openNote(BuildContext& context, Note note) {
    (void)NavigatorController::of(context).push(Route{.builder = [note](BuildContext&) {
      return Control(EditorScreen{.note = note, .type = NoteType::note});
    }});
  }

  Future<void> _togglePipeline(Note note) {
    const auto service = read(context(), notesServiceProvider);
    // Passes the opposite of the current state: a note with pipelineAddedAt set is taken off, one
    // without it is put on.
    co_await service->togglePipeline(note.id(), !note.pipelineAddedAt().has_value());
  }

  // Errors propagate to the caller that awaits this, which for the Notes tab is
  // NotesTabState::deleteNote, where they are reported.
  Future<void> _deleteNote(Note note) {
    const auto service = read(context(), notesServiceProvider);
    co_await service->deleteNote(note.id());
  }

  // Same shape as tabOf: the notes case takes the return after the switch.
  Control _buildBody(TabSpec spec) {
    switch (spec) {
      case TabSpec::pipeline:
        return PipelineBoard{.onOpen = &_openNote, .onTogglePipeline = [this](Note note) {
                               return _togglePipeline(note);
                             }};
      case TabSpec::todo:
        return QuickListScreen{.kind = QuickListKind::todo};
      case TabSpec::groceries:
        return QuickListScreen{.kind = QuickListKind::grocery};
      case TabSpec::notes:
        break;
    }
    // The search controller and focus node stay with this state, so the search text survives while
    // other tabs show.
    return NotesTab{.searchCtl = &_searchCtl,
                    .searchFocus = &_searchFocus,
                    .onTogglePipeline = [this](Note note) { return _togglePipeline(note); },
                    .onOpen = &_openNote,
                    .onDelete = [this](Note note) { return _deleteNote(note); }};
  }

  std::vector<Control> _appBarActions() {
    return {
        IconButton{
            .icon = icons::folder_outlined,
            .tooltip = "Folders",
            .onPressed = [this] { push([](BuildContext&) { return Control(FoldersScreen{}); }); }},
        IconButton{
            .icon = icons::settings_outlined,
            .tooltip = "Settings",
            .onPressed = [this] { push([](BuildContext&) { return Control(SettingsScreen{}); }); }},
    };
  }

  std::vector<Control> _fab() {
    return {
        FloatingButton{.icon = icons::checklist,
                       .small = true,
                       .transitionTag = "fab-check",
                       .tooltip = "New checklist (Ctrl+L)",
                       .onPressed = [this] { _newNote(NoteType::checklist); }},
        FloatingButton{.icon = icons::edit_note,
                       .transitionTag = "fab-note",
                       .tooltip = "New note (Ctrl+N)",
                       .onPressed = [this] { _newNote(NoteType::note); }},
    };
  }

  // Pushes a route whose page is built by the given function; the navigator's returned future is
  // dropped.
  void push(std::function<Control(BuildContext&)> page) {
    (void)NavigatorController::of(context()).push(Route{.builder = std::move(page)});
  }

  // Kept here rather than in NotesTabState, so the Ctrl+F action in this state can reach the focus
  // node.
  TextController _searchCtl;
  FocusNode _searchFocus;
  std::unique_ptr<TabController> _tabs;
  std::vector<TabSpec> _tabSpecs;
  // 0 until setUp registers the listener.
  ListenerId tabListener_ = 0;
};

}  // namespace

std::unique_ptr<jw::ui::StateBase> HomeScreen::createState() const {
  return std::make_unique<HomeScreenState>();
}

}  // namespace jotwell
