/*
 * Builds the settings page from the watched theme mode and sort order and from the user read at
 * build time. Each radio row writes a new choice through the root scope's notifier, but only when
 * it differs from the watched value. The sign-out row asks for confirmation, forgets the stored
 * credentials, signs out and then pops the page. The version line is read once per run and cached.
 */
#include "screens/settings_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "platform/cloud/client/auth.h"
#include "platform/os/version_info.h"
#include "platform/toolkit/material/buttons/back_button.h"
#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/dialogs/confirmation.h"
#include "platform/toolkit/material/lists/list_row.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/selection/radio_row.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/providers/watch.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/settings_provider.h"
#include "services/credential_store.h"

namespace jotwell {
namespace {

using namespace jw::ui;

constexpr const char* kCredit = "Made by the Jotwell team";

// A section's name in upper case, small and bold in the primary colour.
struct _SectionHeader {
  std::string text;

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    // Works on a copy, converting byte by byte; the cast to unsigned char keeps each value in the
    // range that toupper accepts.
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return Padding{.padding = {.left = 16, .top = 16, .right = 16, .bottom = 8},
                   .child = Text{.text = upper,
                                 .style = theme.text.labelMedium.merge(
                                     {.weight = FontWeight::bold, .color = theme.colors.primary})}};
  }
};

// "Version 0.1.0 (build 1)" once the program's version information has been read; it is kept
// for the run, so that a later build shows it at once. "Loading..." while it cannot be read.
std::string versionLine() {
  // Only a successful read is cached; a failure returns without setting line, so the next build
  // tries again.
  static std::optional<std::string> line;
  if (!line) {
    try {
      const jw::os::VersionInfo info = jw::os::versionInfo();
      line = "Version " + info.version + " (build " + info.buildNumber + ")";
    } catch (...) {
      return "Loading...";
    }
  }
  return *line;
}

jw::async::Future<void> confirmSignOut(BuildContext& context) {
  // The navigator is looked up before any await and used after both awaits to close the page.
  NavigatorController& navigator = NavigatorController::of(context);
  Confirmation what{
      .title = "Sign out?",
      .message = "Your notes will stay synced in the cloud. You can sign back in any time.",
      .action = "Sign out"};
  const std::optional<bool> confirmed = co_await showConfirmation(context, std::move(what));
  // A dismissed dialog (nullopt) and an explicit "no" both cancel.
  if (confirmed != true) {
    co_return;
  }
  // The credentials are forgotten first, so a failed signOut still stops the next start from
  // signing in by itself; clear swallows its own failures, but signOut's failure ends this before
  // the pop, leaving the page open.
  co_await CredentialStore::clear();
  co_await jw::cloud::Auth::instance().signOut();
  navigator.pop();
}

}  // namespace

Control SettingsScreen::build(BuildContext& context) const {
  const ThemeMode mode = watch(context, themeModeProvider);
  const SortOrder order = watch(context, sortOrderProvider);
  // The user is read directly, not watched, so the page shows the user as of its last build.
  const std::optional<jw::cloud::User> user = jw::cloud::Auth::instance().currentUser();
  // No user, or a user with an empty e-mail, shows "(unknown)".
  const std::string email = user && !user->email.empty() ? user->email : "(unknown)";
  // The inner callbacks copy these pointers and the current values, because they run after build
  // returns, when the row helpers' reference captures of locals would no longer be valid.
  jw::state::RootScope* scope = &scopeOf(context);
  BuildContext* page = &context;

  auto themeRow = [&](ThemeMode value, std::string title) -> Control {
    return RadioRow<ThemeMode>{
        .value = value,
        .groupValue = mode,
        .title = std::move(title),
        .onChanged = [scope, mode](ThemeMode chosen) {
          // Tapping the choice already selected writes nothing; the future returned by set is
          // dropped.
          if (chosen != mode) {
            static_cast<void>(scope->notifier(themeModeProvider).set(chosen));
          }
        }};
  };
  auto sortRow = [&](SortOrder value, std::string title) -> Control {
    return RadioRow<SortOrder>{
        .value = value,
        .groupValue = order,
        .title = std::move(title),
        .onChanged = [scope, order](SortOrder chosen) {
          // Same rule as the theme rows: only a different order is written.
          if (chosen != order) {
            static_cast<void>(scope->notifier(sortOrderProvider).set(chosen));
          }
        }};
  };

  // Sections in order: account, appearance, sort and about, separated by dividers.
  return Scaffold{
      .appBar = AppBar{.leading = BackButton{}, .title = "Settings"},
      .body =
          ScrollView{.child = Column{
                         .crossAxisAlignment = CrossAxisAlignment::stretch,
                         .mainAxisSize = MainAxisSize::min,
                         .children = {
                             _SectionHeader{"Account"},
                             ListRow{.leading = Icon{.icon = icons::person_outline},
                                     .headline = "Signed in as",
                                     .supporting = email},
                             ListRow{.leading = Icon{.icon = icons::logout},
                                     .headline = "Sign out",
                                     .onTap = [page] { static_cast<void>(confirmSignOut(*page)); }},
                             Divider{},
                             _SectionHeader{"Appearance"},
                             themeRow(ThemeMode::system, "Follow system"),
                             themeRow(ThemeMode::light, "Light"),
                             themeRow(ThemeMode::dark, "Dark"),
                             Divider{},
                             _SectionHeader{"Sort"},
                             sortRow(SortOrder::updatedDesc, "Recently updated"),
                             sortRow(SortOrder::createdDesc, "Recently created"),
                             sortRow(SortOrder::titleAsc, "Title (A\u2013Z)"),
                             Divider{},
                             _SectionHeader{"About"},
                             ListRow{.leading = Icon{.icon = icons::info_outline},
                                     .headline = "Jotwell",
                                     .supporting = versionLine() + "\n" + kCredit,
                                     .threeLine = true},
                         }}}};
}

}  // namespace jotwell
