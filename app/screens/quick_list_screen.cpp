/*
 * Builds one quick list's body: it watches the items of the list's kind and shows an error, a
 * spinner, an empty message or a lazily built row per item, with an input row below that adds
 * items. The checkbox and close button of each row call the list's service directly and drop the
 * result. A swipe goes through _deleteSwiped, which on failure raises a per-item counter that is
 * part of the row's key, so the dismissed row is built again as a new control. _add uses busy_ to
 * block a second submission, and touches the state after its await only if the state is still in
 * place.
 */
#include "screens/quick_list_screen.h"

#include <exception>
#include <map>
#include <string>

#include "platform/async/errors.h"
#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/feedback/snack_bar.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/drag/dismissible.h"
#include "platform/toolkit/widgets/providers/watch.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/quick_list_provider.h"
#include "text/trim.h"

namespace jotwell {
namespace {

using namespace jw::ui;

// What an empty list shows.
struct _Empty {
  std::string label;

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    return Center{
        .child =
            Column{.mainAxisSize = MainAxisSize::min,
                   .spacing = 8,
                   .children = {
                       Icon{.icon = icons::check_circle_outline, .size = 48, .color = theme.hint()},
                       Text{.text = label + " is empty", .style = theme.text.titleMedium},
                       Text{.text = "Add an item from the box below",
                            .style = theme.text.bodyMedium.merge({.color = theme.hint()})}}}};
  }
};

// One item's row. `onSwiped` deletes it after a swipe, and must bring the row back itself when
// that fails.
struct _ItemTile {
  Key key{};
  QuickItem item;
  QuickListKind kind = QuickListKind::todo;
  std::function<void()> onSwiped{};

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    // The service is read once per build, and its shared pointer is copied into each callback, so
    // the callbacks hold it for as long as they exist.
    const std::shared_ptr<const QuickListService> service =
        read(context, quickListServiceProvider(kind));
    // The id is copied so that the callbacks do not depend on this tile's item.
    const std::string id = item.id;
    TextStyle title = theme.text.bodyLarge.merge({.color = theme.colors.onSurface});
    // Done items are greyed and struck through.
    if (item.done) {
      title = title.merge({.color = theme.hint(), .lineThrough = true});
    }
    Control row = Container{
        .height = 56,
        .padding = {.left = 8, .right = 8},
        .color = theme.colors.surface,
        .child = Row{
            .spacing = 8,
            .children = {
                Checkbox{
                    .value = item.done,
                    .onChanged = [service, id](
                                     bool done) { static_cast<void>(service->setDone(id, done)); }},
                Expanded{
                    .child =
                        Text{.text = item.text, .style = title, .maxLines = 1, .ellipsis = true}},
                IconButton{.icon = icons::close,
                           .tooltip = "Delete",
                           .onPressed = [service, id] { static_cast<void>(service->delete_(id)); }},
            }}};
    // Only an end-to-start swipe dismisses the row, and the red delete background shows under it
    // while it slides.
    return Dismissible{
        .direction = DismissDirection::endToStart,
        .background =
            Container{.padding = {.right = 24},
                      .color = theme.colors.error,
                      .alignment = Alignment::centerRight(),
                      .child = Icon{.icon = icons::delete_, .color = theme.colors.onError}},
        .onDismissed = onSwiped,
        .child = row,
    };
  }
};

class _QuickListScreenState final : public State<QuickListScreen> {
 public:
  Control build(BuildContext& context) override {
    // watch builds the screen again on each change of the provider.
    const auto items = watch(context, quickListItemsProvider(control().kind));
    return Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                  .children = {Expanded{.child = listArea(items)}, inputRow(context)}};
  }

 private:
  Control listArea(const jw::state::AsyncValue<QuickItemList>& items) {
    // An error is checked first, then missing data (the spinner), then an empty list.
    if (items.hasError()) {
      return Center{.child = Padding{.padding = EdgeInsets::all(16),
                                     .child = Text{.text = "Failed to load:\n" + items.errorText(),
                                                   .align = TextAlign::center}}};
    }
    if (!items.hasData()) {
      return Center{.child = CircularProgress{}};
    }
    // The list's pointer is copied into the row builder, so rows built later read this same
    // snapshot.
    const QuickItemList list = *items.valueOrNull();
    if (list->empty()) {
      return _Empty{.label = std::string(control().kind.label())};
    }
    const QuickListKind kind = control().kind;
    return LazyList{
        .rowCount = list->size(),
        .rowBuilder = [this, list, kind](BuildContext&, std::size_t i) -> Control {
          const QuickItem& item = (*list)[i];
          // The map's operator[] inserts 0 for an id it has not seen, so a fresh item "a1" gets
          // key "a1#0". After one failed swipe it gets "a1#1", which no longer matches the
          // dismissed control, so the row is built again.
          return _ItemTile{
              .key = Key(item.id + "#" + std::to_string(comebacks_[item.id])),
              .item = item,
              .kind = kind,
              .onSwiped = [this, id = item.id] { static_cast<void>(_deleteSwiped(id)); }};
        }};
  }

  Control inputRow(BuildContext& context) {
    const Theme& theme = Theme::of(context);
    const bool todo = control().kind == QuickListKind::todo;
    // A small spinner replaces the plus icon while an add runs.
    Control icon = busy_ ? Control(CircularProgress{
                               .size = 18, .strokeWidth = 2, .color = theme.colors.onPrimary})
                         : Control(Icon{.icon = icons::add});
    return Container{
        .padding = EdgeInsets::all(12),
        .child =
            Row{.spacing = 8,
                .children = {
                    Expanded{.child = EditField{.controller = &controller_,
                                                .focusNode = &focus_,
                                                .look = FieldLook::rounded,
                                                .hint = todo ? "Add a task" : "Add an item",
                                                .dense = true,
                                                .onSubmitted =
                                                    [this](const std::string&) {
                                                      static_cast<void>(_add());
                                                    }}},
                    FilledButton{.icon = icon, .onPressed = busy_ ? Callback{} : Callback{[this] {
                                                 static_cast<void>(_add());
                                               }}},
                }}};
  }

  jw::async::Future<void> _add() {
    if (busy_) {
      co_return;  // Enter while an add runs would add the item twice
    }
    // A blank or whitespace-only text does nothing and leaves busy_ false.
    const std::string text(trim(controller_.text()));
    if (text.empty()) {
      co_return;
    }
    // busy_ is set and the screen rebuilt before the await, so the spinner and the disabled button
    // show while the add is pending.
    busy_ = true;
    rebuild();
    // here tells, after the await, whether this state is still in place; the field, focus and
    // rebuild are touched only then.
    const InPlace here = inPlace();
    const auto service = read(context(), quickListServiceProvider(control().kind));
    // The failure is held rather than left to propagate, so busy_ is reset before the exception
    // leaves.
    std::exception_ptr failure;
    try {
      co_await service->add(text);
    } catch (...) {
      failure = std::current_exception();
    }
    if (here) {
      // Only a success clears and refocuses the field; after a failure the typed text stays for
      // another try.
      if (!failure) {
        controller_.clear();
        focus_.requestFocus();
      }
      busy_ = false;
      rebuild();
    }
    // Rethrown so the returned future fails; both callers discard that future.
    if (failure) {
      std::rethrow_exception(failure);
    }
  }

  // A failed deletion brings the row back under a new key and says why.
  jw::async::Future<void> _deleteSwiped(std::string id) {
    const InPlace here = inPlace();
    std::string failure;
    try {
      // delete_ throws at the call when no user is signed in; because the lookup is inside the
      // try, that case also brings the row back.
      const auto service = read(context(), quickListServiceProvider(control().kind));
      co_await service->delete_(id);
      co_return;
    } catch (...) {
      failure = jw::async::errorText(std::current_exception());
    }
    if (here) {
      // The bump changes the row's key (see listArea), so the swiped-away row is rebuilt in the
      // list.
      ++comebacks_[id];
      rebuild();
      (void)showSnackBar(context(), SnackBar{.message = "Delete failed: " + failure});
    }
  }

  // controller_ and focus_ belong to this state and are passed to the EditField by address, so
  // they live as long as the screen.
  TextController controller_;
  FocusNode focus_;
  // True from the start of an add until it finishes while the state is still in place.
  bool busy_ = false;
  // How often each item's row came back after a failed swipe; part of the row's key.
  std::map<std::string, int> comebacks_;
};

}  // namespace

// Each call gives a new state, with an empty field, not busy and no comebacks.
std::unique_ptr<StateBase> QuickListScreen::createState() const {
  return std::make_unique<_QuickListScreenState>();
}

}  // namespace jotwell
