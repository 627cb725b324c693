/*
 * Builds the folders page from the folders stream and sends its two actions to the notes service.
 * The build picks one of four bodies: the stream's error text, a spinner until data arrives, a
 * hint for an empty list, or a lazy list with a delete button on each row. Both actions are
 * coroutines started from button callbacks and never awaited. addFolder asks for a name through a
 * dialog whose state sits behind a shared pointer. confirmDelete asks for a yes before it calls
 * deleteFolder.
 */
#include "screens/folders_screen.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/toolkit/material/buttons/back_button.h"
#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/dialogs/confirmation.h"
#include "platform/toolkit/material/dialogs/dialog_box.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/lists/list_row.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/providers/watch.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/folders_provider.h"
#include "providers/notes_provider.h"
#include "text/trim.h"

namespace jotwell {
namespace {

using namespace jw::ui;

// The new-folder dialog's own text controller and focus node live as long as the dialog's page,
// through its closing, not just as long as one of its builds.
struct NewFolderDialogState {
  TextController name;
  FocusNode focus;
  // Set by the first close, so later presses of Create or Cancel, or Enter, return early and the
  // navigator is popped at most once per dialog.
  bool closed = false;
};

// Copied freely by the dialog route. All of its mutable state sits behind the shared pointer, so
// every copy and every lambda it hands out sees the same controller and the same closed flag.
struct NewFolderCard {
  std::shared_ptr<NewFolderDialogState> dialog;

  Control build(BuildContext& context) const {
    // The navigator is looked up once per build and captured by address. close pops with the name
    // as the dialog's result, or with no result.
    auto close = [navigator = &NavigatorController::of(context),
                  dialog = dialog](std::optional<std::string> name) {
      if (dialog->closed) {
        return;
      }
      dialog->closed = true;
      if (name) {
        navigator->pop(*name);
      } else {
        navigator->pop();
      }
    };
    // Trims before closing, so "  Work " becomes "Work" and a field of spaces becomes an empty
    // string, which addFolder then ignores.
    auto create = [close, dialog = dialog] { close(std::string(trim(dialog->name.text()))); };
    return DialogBox{
        .title = "New folder",
        .content = EditField{.controller = &dialog->name,
                             .focusNode = &dialog->focus,
                             .look = FieldLook::outlined,
                             .hint = "Folder name",
                             .autofocus = true,
                             .onSubmitted = [create](const std::string&) { create(); }},
        .actions = {TextButton{.label = "Cancel", .onPressed = [close] { close(std::nullopt); }},
                    FilledButton{.label = "Create", .onPressed = create}},
    };
  }
};

// The name typed, trimmed; none for "Cancel" and for any other way of closing the dialog.
jw::async::Future<std::optional<std::string>> askFolderName(BuildContext& context) {
  // The state is made once per call, before showDialog, so each rebuild of the dialog reuses it
  // instead of starting with an empty field.
  const NewFolderCard card{std::make_shared<NewFolderDialogState>()};
  return showDialog<std::string>(context, [card](BuildContext&) -> Control { return card; });
}

jw::async::Future<void> addFolder(BuildContext& context,
                                  std::shared_ptr<const NotesService> service) {
  const std::optional<std::string> name = co_await askFolderName(context);
  // An empty name, from Create pressed on a blank or spaces-only field, creates nothing.
  if (name && !name->empty()) {
    co_await service->createFolder(*name);
  }
}

jw::async::Future<void> confirmDelete(BuildContext& context,
                                      std::shared_ptr<const NotesService> service, std::string id,
                                      std::string name) {
  Confirmation what{.title = "Delete \"" + name + "\"?",
                    .message = "Notes in this folder will remain but lose the folder.",
                    .action = "Delete"};
  const std::optional<bool> confirmed = co_await showConfirmation(context, std::move(what));
  // Comparing with true is false both for an explicit no and for a dialog closed without an
  // answer.
  if (confirmed == true) {
    co_await service->deleteFolder(id);
  }
}

}  // namespace

Control FoldersScreen::build(BuildContext& context) const {
  const auto folders = watch(context, foldersStreamProvider);
  const std::shared_ptr<const NotesService> service = read(context, notesServiceProvider);
  const Theme& theme = Theme::of(context);
  // Captured by address in callbacks that run after this build. Rows use this page context, not
  // the context their builder is given.
  BuildContext* page = &context;

  Control body;
  if (folders.hasError()) {
    body = Center{
        .child = Padding{.padding = EdgeInsets::all(16),
                         .child = Text{.text = folders.errorText(), .align = TextAlign::center}}};
  } else if (!folders.hasData()) {
    body = Center{.child = CircularProgress{}};
  } else if ((*folders.valueOrNull())->empty()) {
    body = Center{.child = Text{.text = "No folders yet",
                                .style = theme.text.bodyLarge.merge({.color = theme.hint()})}};
  } else {
    // The list handle is copied into the row builder, so rows built later while scrolling still
    // read this snapshot.
    const FolderList list = *folders.valueOrNull();
    body = LazyList{
        .rowCount = list->size(),
        .rowBuilder = [list, service, page](BuildContext&, std::size_t i) -> Control {
          const Folder& folder = (*list)[i];
          // Keyed by folder id, so a row keeps its identity when folders before it go away.
          return ListRow{
              .key = Key(folder.id),
              .leading = Icon{.icon = icons::folder},
              .headline = folder.name,
              .trailing =
                  IconButton{.icon = icons::delete_outline,
                             .onPressed =
                                 [page, service, id = folder.id, name = folder.name] {
                                   // The returned future is dropped. confirmDelete runs on its
                                   // own, and nothing here waits for it or reports its outcome.
                                   static_cast<void>(confirmDelete(*page, service, id, name));
                                 }},
          };
        }};
  }
  return Scaffold{
      .appBar =
          AppBar{
              .leading = BackButton{},
              .title = "Folders",
              .actions = {IconButton{
                  .icon = icons::add,
                  .tooltip = "New folder",
                  .onPressed = [page, service] { static_cast<void>(addFolder(*page, service)); }}}},
      .body = body,
  };
}

}  // namespace jotwell
