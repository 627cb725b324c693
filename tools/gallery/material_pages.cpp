/*
 * Builds the Material component gallery. Each page function returns a control tree of components
 * in fixed states, with handlers that do nothing. MaterialGallery keeps a table of Page entries
 * that point at those builders, and a heap-held Models object whose tab and text controllers some
 * pages bind to by reference. draw looks a page up by name, shows it framed on a 640-wide
 * ScreenTester, pumps three frames and then runs the page's mouse or overlay step. together puts
 * several pages side by side in one frame. writeMaterialPages draws every page in both
 * brightnesses at two ratios and writes each as a PNG, stopping at the first failed write.
 */
#include "tools/gallery/material_pages.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/containment/card.h"
#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/dialogs/dialog_box.h"
#include "platform/toolkit/material/feedback/snack_bar.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/lists/list_row.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/floating_button.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/selection/drop_down_choice.h"
#include "platform/toolkit/material/selection/radio_row.h"
#include "platform/toolkit/material/tabs/tab_bar.h"
#include "platform/toolkit/material/tabs/tab_controller.h"
#include "platform/toolkit/material/tabs/tab_views.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::gallery {
namespace {

using namespace jw::ui;

// Small grey label that heads each group of samples, with 12 above and 4 below so groups stay
// apart in the picture.
Control caption(const std::string& text) {
  return Padding{
      .padding = {.top = 12, .bottom = 4},
      .child = Text{.text = text, .style = {.fontSize = 12, .color = Color{0xFF888888}}}};
}

Control buttonsPage() {
  // Components given a handler are the enabled samples; the ones the captions call disabled are
  // built without onPressed.
  auto noop = [] {};
  // Three rows of buttons, one per kind. In the first row the "Saving..." button has a progress
  // ring for an icon and no handler, and the last button has an icon but no label.
  return Column{
      .crossAxisAlignment = CrossAxisAlignment::start,
      .children = {
          caption("Filled, tonal, text: enabled, with icon, disabled"),
          Row{.spacing = 8,
              .children = {FilledButton{.label = "Save", .onPressed = noop},
                           FilledButton{.label = "Save",
                                        .icon = Icon{.icon = icons::save},
                                        .onPressed = noop},
                           FilledButton{.label = "Saving...",
                                        .icon = CircularProgress{.size = 18, .strokeWidth = 2}},
                           FilledButton{.icon = Icon{.icon = icons::add}, .onPressed = noop}}},
          Row{.spacing = 8,
              .children = {TonalButton{.label = "Tonal", .onPressed = noop},
                           TonalButton{.label = "Add item",
                                       .icon = Icon{.icon = icons::add},
                                       .onPressed = noop},
                           TonalButton{.label = "Disabled"}}},
          Row{.spacing = 8,
              .children = {TextButton{.label = "Cancel", .onPressed = noop},
                           TextButton{.label = "Add item",
                                      .icon = Icon{.icon = icons::add},
                                      .onPressed = noop},
                           TextButton{.label = "Disabled"}}},
          caption("Icon buttons: standard, compact, primary, disabled"),
          Row{.spacing = 8,
              .children = {IconButton{.icon = icons::settings_outlined, .onPressed = noop},
                           IconButton{.icon = icons::add_task, .compact = true, .onPressed = noop},
                           IconButton{.icon = icons::task_alt,
                                      .color = Color{0xFF006A60},
                                      .compact = true,
                                      .onPressed = noop},
                           IconButton{.icon = icons::delete_outline}}},
          caption("Floating buttons: small, regular"),
          Row{.spacing = 16,
              .children = {FloatingButton{
                               .icon = icons::checklist, .small = true, .onPressed = noop},
                           FloatingButton{.icon = icons::edit_note, .onPressed = noop}}},
      }};
}

// App bar, cards, list rows and progress rings stacked in one column.
Control surfacesPage() {
  auto noop = [] {};
  // Gives each card a label inset by 16 on every side, so the three card variants differ only in
  // their surface.
  auto body = [](const std::string& text) {
    return Padding{.padding = EdgeInsets::all(16), .child = Text{.text = text}};
  };
  // Stretch makes the app bar, list rows and divider span the page width instead of shrinking to
  // their content.
  return Column{
      .crossAxisAlignment = CrossAxisAlignment::stretch,
      .children = {
          AppBar{.leading = IconButton{.icon = icons::arrow_back, .onPressed = noop},
                 .title = "A title long enough to be cut off at the end of the bar",
                 .actions = {IconButton{.icon = icons::push_pin_outlined, .onPressed = noop},
                             IconButton{.icon = icons::delete_outline, .onPressed = noop}}},
          caption("Cards: elevated, filled, outlined"),
          Row{.spacing = 12,
              .children = {Expanded{.child = Card{.onTap = noop, .child = body("Elevated")}},
                           Expanded{.child = Card{.variant = CardVariant::filled,
                                                  .onTap = noop,
                                                  .child = body("Filled")}},
                           Expanded{.child = Card{.variant = CardVariant::outlined,
                                                  .child = body("Outlined")}}}},
          caption("List rows, divider, progress"),
          ListRow{.leading = Icon{.icon = icons::folder}, .headline = "One line", .onTap = noop},
          Divider{},
          ListRow{.leading = Icon{.icon = icons::person_outline},
                  .headline = "Signed in as",
                  .supporting = "someone@example.com"},
          ListRow{.leading = Icon{.icon = icons::info_outline},
                  .headline = "Jotwell",
                  .supporting = "Version 0.1.0 (build 1)\nNotes, checklists and lists",
                  .threeLine = true},
          Row{.spacing = 24,
              .children = {CircularProgress{}, CircularProgress{.value = 0.6},
                           CircularProgress{.size = 18, .strokeWidth = 2}}},
      }};
}

// Checkboxes, radio rows and chips in fixed states, with handlers that ignore their argument.
Control selectionPage() {
  // The two checkboxes without onChanged are the disabled pair in the caption.
  auto noopBool = [](bool) {};
  auto noopInt = [](int) {};
  // All three radio rows share groupValue 2, which equals only the value of the "Dark" row.
  return Column{
      .crossAxisAlignment = CrossAxisAlignment::start,
      .children = {
          caption("Checkboxes: on, off, disabled"),
          Row{.children = {Checkbox{.value = true, .onChanged = noopBool},
                           Checkbox{.value = false, .onChanged = noopBool}, Checkbox{.value = true},
                           Checkbox{.value = false}}},
          caption("Radio rows"),
          RadioRow<int>{
              .value = 0, .groupValue = 2, .title = "Follow system", .onChanged = noopInt},
          RadioRow<int>{.value = 1, .groupValue = 2, .title = "Light", .onChanged = noopInt},
          RadioRow<int>{.value = 2, .groupValue = 2, .title = "Dark", .onChanged = noopInt},
          caption("Choice chips, input chips"),
          Wrap{
              .spacing = 8,
              .runSpacing = 8,
              .children = {ChoiceChip{.label = "All", .selected = true, .onSelected = noopBool},
                           ChoiceChip{.label = "Work", .onSelected = noopBool},
                           ChoiceChip{.label = "A folder with a long name", .onSelected = noopBool},
                           InputChip{.label = "errands", .onDeleted = [] {}},
                           InputChip{.label = "home", .onDeleted = [] {}}}},
      }};
}

// A whole page: app bar with actions and tabs, the tab's body, the floating buttons; the mouse
// rests on an action so that its tooltip shows.
Control scaffoldPage(TabController& tabs) {
  // Tooltip texts on the actions and floating buttons are what the hover step in the constructor
  // brings up.
  auto noop = [] {};
  // The tab bar and the tab views take the same controller by address, so the caller's
  // TabController must outlive the control; four tabs are paired with four views, and the fourth
  // view holds a padded card.
  return Scaffold{.appBar =
                      AppBar{.title = "Jotwell",
                             .actions = {IconButton{.icon = icons::folder_outlined,
                                                    .tooltip = "Folders",
                                                    .onPressed = noop},
                                         IconButton{.icon = icons::settings_outlined,
                                                    .tooltip = "Settings",
                                                    .onPressed = noop}},
                             .bottom = TabBar{.controller = &tabs,
                                              .tabs = {{icons::view_kanban_outlined, "Pipeline"},
                                                       {icons::checklist, "To-Do"},
                                                       {icons::shopping_cart_outlined, "Groceries"},
                                                       {icons::sticky_note_2_outlined, "Notes"}}}},
                  .body = TabViews{.controller = &tabs,
                                   .views =
                                       {
                                           Text{.text = "Pipeline"}, Text{.text = "To-Do"},
                                           Text{.text = "Groceries"},
                                           Padding{.padding = EdgeInsets::all(16),
                                                   .child =
                                                       Column{.crossAxisAlignment =
                                                                  CrossAxisAlignment::stretch,
                                                              .spacing = 8,
                                                              .children =
                                                                  {
                                                                      Card{
                                                                          .child = Padding{.padding = EdgeInsets::all(16), .child = Text{.text = "A note"}}},
                                                                  }}}}},
                  .floatingButtons = {FloatingButton{.icon = icons::checklist,
                                                     .small = true,
                                                     .tooltip = "New checklist (Ctrl+L)",
                                                     .onPressed = noop},
                                      FloatingButton{.icon = icons::edit_note,
                                                     .tooltip = "New note (Ctrl+N)",
                                                     .onPressed = noop}}};
}

// The text fields the screens use, a few holding text; the drop-down on the right is opened.
Control fieldsPage(TextController& email, TextController& tag, TextController& body) {
  // Handler for the icon buttons inside fields.
  auto noop = [] {};
  // Wraps each column in Expanded so the two columns split the row's width, with 20 between
  // fields.
  auto column = [](std::vector<Control> children) {
    return Expanded{.child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .spacing = 20,
                                    .children = std::move(children)}};
  };
  // Two columns 24 apart. The fields bound to email, body and tag show those controllers' text;
  // the others show only label, hint, supporting or error text.
  return Row{
      .crossAxisAlignment = CrossAxisAlignment::start,
      .spacing = 24,
      .children = {
          column({
              caption("Filled, outlined: label, text, supporting and error text"),
              EditField{.label = "Title"},
              EditField{.controller = &email, .look = FieldLook::outlined, .label = "Email"},
              EditField{.look = FieldLook::outlined,
                        .label = "Password",
                        .supporting = "At least 6 characters",
                        .obscured = true},
              EditField{.look = FieldLook::outlined,
                        .label = "Password",
                        .error = "The password is invalid or the user does not have a password.",
                        .obscured = true},
              caption("Dense, rounded, with icons"),
              EditField{.look = FieldLook::rounded,
                        .hint = "Search notes",
                        .leadingIcon = icons::search,
                        .trailing = IconButton{.icon = icons::close, .onPressed = noop},
                        .dense = true},
              EditField{.look = FieldLook::rounded, .hint = "Add a task", .dense = true},
          }),
          column({
              caption("Borderless: title, multi-line body, dense row"),
              EditField{.look = FieldLook::borderless,
                        .hint = "Title",
                        .style = {.fontSize = 22, .lineHeight = 28}},
              EditField{.controller = &body,
                        .look = FieldLook::borderless,
                        .hint = "Write something...",
                        .multiline = true,
                        .minLines = 5},
              EditField{.look = FieldLook::borderless, .hint = "Item", .dense = true},
              EditField{.controller = &tag,
                        .hint = "Add tag",
                        .trailing = IconButton{.icon = icons::add, .onPressed = noop},
                        .dense = true},
              caption("Drop-down choices: borderless, outlined"),
              Row{.spacing = 8,
                  .children = {Icon{.icon = icons::folder_outlined},
                               Expanded{.child =
                                            DropDownChoice<int>{.value = 0,
                                                                .items = {{0, "No folder"},
                                                                          {1, "Work"},
                                                                          {2, "Home"}},
                                                                .look = FieldLook::borderless,
                                                                .onChanged = [](const int&) {}}}}},
              DropDownChoice<int>{
                  .key = "menu",
                  .value = 2,
                  .items = {{0, "Newest first"}, {1, "Oldest first"}, {2, "Title A to Z"}},
                  .onChanged = [](const int&) {}},
          }),
      }};
}

// A dialog over its barrier, and a snack bar with an action on a page.
Control dialogsPage() {
  // A dialog over a barrier; the snack bar is added later by the page's act step, not here.
  auto noop = [] {};
  // The barrier decoration is built and then moved into the DecoratedBox that fills the body.
  BoxDecoration barrier;
  barrier.color = kDialogBarrier;
  // The Positioned child with all four edges at 0 stretches the barrier over the whole expanded
  // stack; the Center is keyed "body" so the act step can find an element inside the page to show
  // the snack bar from.
  return Scaffold{
      .appBar = AppBar{.title = "Notes"},
      .body = Stack{
          .expand = true,
          .children = {
              Positioned{.left = 0,
                         .top = 0,
                         .right = 0,
                         .bottom = 0,
                         .child = DecoratedBox{.decoration = std::move(barrier)}},
              Center{
                  .key = "body",
                  .child =
                      DialogBox{.title = "Delete this note?",
                                .message = "This cannot be undone.",
                                .actions = {TextButton{.label = "Cancel", .onPressed = noop},
                                            FilledButton{.label = "Delete", .onPressed = noop}}}},
          }}};
}

}  // namespace

// One gallery entry. It is aggregate-initialised in field order (name, build, whole, act, height),
// which is why the constructor's entries list their values positionally.
struct MaterialGallery::Page {
  // Matched by find and used as the prefix of each PNG file name.
  const char* name;
  // Called anew each time the page is shown or combined, so every draw gets a fresh control tree.
  std::function<Control()> build;
  // Whole pages fill the window; the others are laid out with a margin.
  bool whole = false;
  // What the mouse does before the picture is taken.
  std::function<void(ui::testing::ScreenTester&)> act{};
  // Screen height in pixels for draw; the fields page raises it to 760.
  int height = 560;

  // The page as a window shows it: a whole page as built, the others with a margin.
  Control content() const;
};

// Controllers the pages bind to. They live on the heap behind models_, so lambdas that capture a
// reference to them stay valid for the gallery's lifetime, since it cannot be copied.
struct MaterialGallery::Models {
  // Shared by the tab bar and the tab views of the "page" entry.
  TabController tabs{4, 3};
  // Prefilled so the fields page shows typed text rather than empty fields.
  TextController email{"someone@example.com"};
  TextController tag{"errands"};
  TextController body{"A body of three lines\nthat grows with its text\nfrom five lines up."};
};

// models_ is created in the initialiser list before the body runs, so m refers to the heap object
// that the capturing lambdas below keep using.
MaterialGallery::MaterialGallery() : models_(std::make_unique<Models>()) {
  Models& m = *models_;
  pages_ = {{"buttons", buttonsPage},
            {"surfaces", surfacesPage},
            {"selection", selectionPage},
            {"page", [&m] { return scaffoldPage(m.tabs); }, true,
             [](ui::testing::ScreenTester& screen) {
               // The finder matches by icon, so this hovers over the settings button in the app
               // bar.
               screen.hover(ui::testing::Finder::icon(icons::settings_outlined));
               // 600 ms of pumped time lets the tooltip appear before the picture is taken.
               screen.pump(std::chrono::milliseconds(600));
             }},
            {"fields", [&m] { return fieldsPage(m.email, m.tag, m.body); }, false,
             [](ui::testing::ScreenTester& screen) {
               // Opens the drop-down keyed "menu"; one pump then draws its open menu, which the
               // 760-pixel height leaves room for.
               screen.tap(ui::testing::Finder::key("menu"));
               screen.pump();
             },
             760},
            {"dialogs", dialogsPage, true, [](ui::testing::ScreenTester& screen) {
               // showSnackBar needs an element inside the page's scaffold, so the keyed Center
               // from dialogsPage is looked up; the returned value is discarded.
               Element& inPage = screen.find(ui::testing::Finder::key("body"));
               (void)showSnackBar(inPage, {.message = "Save failed: the network is unreachable",
                                           .actionLabel = "Retry",
                                           .onAction = [] {}});
               // One frame puts the snack bar on screen.
               screen.pump();
             }}};
}

// Defaulted here, where Page and Models are complete types, which unique_ptr<Models> and
// vector<Page> need for their destruction.
MaterialGallery::~MaterialGallery() = default;

// Names in the order of the pages_ table that the constructor built.
std::vector<std::string> MaterialGallery::pageNames() const {
  std::vector<std::string> names;
  for (const Page& page : pages_) {
    names.emplace_back(page.name);
  }
  return names;
}

namespace {

// The same seed colour gives both themes, and the page goes inside a WindowFrame within the
// AppFrame, the same way for draw and together.
Control framed(Control home) {
  return AppFrame{.title = "Gallery",
                  .lightTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::light),
                  .darkTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::dark),
                  .home = WindowFrame{.home = std::move(home)}};
}

}  // namespace

// Linear search that returns the first entry whose name equals the argument, or nullptr when none
// does.
const MaterialGallery::Page* MaterialGallery::find(const std::string& name) const {
  const auto found = std::find_if(pages_.begin(), pages_.end(),
                                  [&](const Page& page) { return page.name == name; });
  return found != pages_.end() ? &*found : nullptr;
}

// Only non-whole pages get a 16-pixel margin; whole pages such as the scaffold and dialogs fill
// the window edge to edge.
Control MaterialGallery::Page::content() const {
  return whole ? build() : Control(Padding{.padding = EdgeInsets::all(16), .child = build()});
}

// The caller owns the returned screen and must destroy it before the gallery, whose controllers
// the page may use.
std::unique_ptr<ui::testing::ScreenTester> MaterialGallery::draw(const std::string& name, bool dark,
                                                                 double ratio) {
  // An unknown name yields nullptr rather than an exception, unlike together.
  const Page* found = find(name);
  if (found == nullptr) {
    return nullptr;
  }
  const Page& page = *found;
  // The width is fixed at 640 for every page; only the height comes from the entry, and dark
  // chooses the brightness the screen reports.
  auto screen = std::make_unique<ui::testing::ScreenTester>(ui::testing::ScreenOptions{
      .width = 640,
      .height = page.height,
      .devicePixelRatio = ratio,
      .brightness = dark ? engine::Brightness::dark : engine::Brightness::light});
  // content() builds a fresh tree each call.
  screen->show(framed(page.content()));
  // A few frames: enough for the layout and fonts, while progress rings keep turning.
  for (int frame = 0; frame < 3; ++frame) {
    // Three pumps rather than a wait until idle, because progress rings keep scheduling frames.
    screen->pump();
  }
  // Pages without an act step (buttons, surfaces, selection) are pictured exactly as laid out.
  if (page.act) {
    page.act(*screen);
  }
  // The act step has already run, so any hover, open menu or snack bar is part of the returned
  // screen.
  return screen;
}

// Each named page gets an Expanded column, so n pages share the window width equally.
Control MaterialGallery::together(const std::vector<std::string>& names) const {
  std::vector<Control> columns;
  for (const std::string& name : names) {
    const Page* found = find(name);
    if (found == nullptr) {
      // Throws on the first unknown name, before anything is framed.
      throw std::invalid_argument("no Material gallery page is called " + name);
    }
    const Page& shown = *found;
    // A page taller than the window scrolls within its column.
    columns.push_back(Expanded{
        .child = shown.whole ? shown.content() : Control(ScrollView{.child = shown.content()})});
  }
  // Stretch gives every column the full window height, which the scroll views need.
  return framed(
      Row{.crossAxisAlignment = CrossAxisAlignment::stretch, .children = std::move(columns)});
}

// Walks 2 brightnesses × 2 ratios for each page, so six pages give 24 files.
int writeMaterialPages(const std::filesystem::path& folder) {
  MaterialGallery gallery;
  // Creates missing parent folders too; an existing folder is left as it is.
  std::filesystem::create_directories(folder);
  for (const std::string& page : gallery.pageNames()) {
    for (const bool dark : {false, true}) {
      for (const double ratio : {1.0, 1.5}) {
        // Never null here, since each name comes from pageNames.
        const std::unique_ptr<ui::testing::ScreenTester> screen = gallery.draw(page, dark, ratio);
        // 96 bytes fits every name produced here, e.g. "dialogs-light-1.5.png"; snprintf would
        // truncate a longer one rather than overrun.
        char name[96];
        std::snprintf(name, sizeof name, "%s-%s-%.1f.png", page.c_str(), dark ? "dark" : "light",
                      ratio);
        // The first failed write reports its path and ends the run with 1, leaving any later files
        // unwritten.
        if (!screen->writePng(folder / name)) {
          std::fprintf(stderr, "gallery: could not write %s\n", (folder / name).string().c_str());
          return 1;
        }
      }
    }
  }
  // Reached only when every picture has been written.
  return 0;
}

}  // namespace jw::gallery
