/*
 * Builds the sign-in form and sends its credentials to the cloud auth client. A single state
 * switches between signing in and creating an account, which changes the button labels and the
 * password hint. _submit runs the matching request, saves the credentials on success and turns any
 * failure into the error line under the fields. While _busy is set, the buttons have no press
 * action and the main one shows a spinner. The mode, the trimmed email and the password are read
 * once before the request, so edits made while it runs do not change what is sent.
 */
#include "screens/login_screen.h"

#include <exception>
#include <optional>
#include <string>

#include "platform/async/errors.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_exception.h"
#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"
#include "services/credential_store.h"
#include "text/trim.h"

namespace jotwell {
namespace {

using namespace jw::ui;

// Maximum width of the form; on a narrower window the column takes the width left inside the 24
// padding.
constexpr double kColumnWidth = 360;
constexpr Color kErrorRed{0xFFF44336};

class _LoginScreenState final : public State<LoginScreen> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    std::vector<Control> column{
        Text{.text = "Jotwell",
             .style = theme.text.headlineLarge.merge({.color = theme.colors.onSurface}),
             .align = TextAlign::center},
        SizedBox{.height = 32},
        EditField{.controller = &email_,
                  .focusNode = &emailFocus_,
                  .look = FieldLook::outlined,
                  .label = "Email",
                  .action = TextAction::next},
        SizedBox{.height = 16},
        EditField{.controller = &password_,
                  .focusNode = &passwordFocus_,
                  .look = FieldLook::outlined,
                  .label = "Password",
                  .supporting = _isSignUp ? "At least 6 characters" : "",
                  .obscured = true,
                  .onSubmitted = [this](const std::string&) { static_cast<void>(_submit()); }},
    };
    // The error line shows only when set. It is cleared on each submit and on each switch of mode.
    if (_error) {
      column.push_back(SizedBox{.height = 16});
      column.push_back(Text{.text = *_error,
                            .style = theme.text.bodyMedium.merge({.color = kErrorRed}),
                            .align = TextAlign::center});
    }
    column.push_back(SizedBox{.height = 24});
    // While busy, the label is empty and the spinner takes the icon slot. The empty callback
    // leaves the button without a press action.
    column.push_back(FilledButton{
        .label = _busy       ? ""
                 : _isSignUp ? "Create account"
                             : "Sign in",
        .icon = _busy ? Control(CircularProgress{.size = 18, .strokeWidth = 2}) : Control(),
        .onPressed = _busy ? Callback{} : Callback{[this] { static_cast<void>(_submit()); }}});
    column.push_back(SizedBox{.height = 8});
    column.push_back(TextButton{
        .label = _isSignUp ? "Already have an account? Sign in" : "No account? Create one",
        .onPressed = _busy ? Callback{} : Callback{[this] {
          // Switching mode drops the old error, since it belonged to the other kind of request.
          _isSignUp = !_isSignUp;
          _error.reset();
          rebuild();
        }}});
    // Without a scroll bar, whose track would take the whole height, the view is as tall as the
    // column, so that the column sits in the middle of the window.
    return Center{
        .child = ScrollView{
            .scrollbar = false,
            .child = Padding{.padding = EdgeInsets::all(24),
                             .child = ConstrainedBox{
                                 .constraints = {.maxWidth = kColumnWidth},
                                 .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                 .mainAxisSize = MainAxisSize::min,
                                                 .children = std::move(column)}}}}};
  }

 private:
  jw::async::Future<void> _submit() {
    if (_busy) {
      co_return;  // Enter in the password field while a request runs would send a second one
    }
    _busy = true;
    _error.reset();
    rebuild();
    // Checked after the waits. If the screen has left meanwhile, neither _busy nor _error is
    // touched.
    const InPlace here = inPlace();
    const bool signUp = _isSignUp;
    const std::string email(trim(email_.text()));
    const std::string password = password_.text();
    std::optional<std::string> error;
    try {
      jw::cloud::Auth& auth = jw::cloud::Auth::instance();
      if (signUp) {
        co_await auth.createUserWithEmailAndPassword(email, password);
      } else {
        co_await auth.signInWithEmailAndPassword(email, password);
      }
      // Reached only when the auth call succeeded. A failure while saving falls to the catch-all
      // branch and is shown as an error too.
      co_await CredentialStore::save(email, password);
    } catch (const jw::cloud::AuthException& failure) {
      // The server's message comes first, else a message by mode. For example, an empty message on
      // sign-up gives "Sign-up failed".
      error = !failure.message().empty() ? failure.message()
              : signUp                   ? "Sign-up failed"
                                         : "Sign-in failed";
    } catch (...) {
      error = jw::async::errorText(std::current_exception());
    }
    if (!here) {
      co_return;
    }
    // On success, _error stays cleared from the start of the submit.
    if (error) {
      _error = std::move(error);
    }
    _busy = false;
    rebuild();
  }

  TextController email_;
  TextController password_;
  FocusNode emailFocus_;
  FocusNode passwordFocus_;
  bool _busy = false;
  bool _isSignUp = false;
  std::optional<std::string> _error;
};

}  // namespace

std::unique_ptr<StateBase> LoginScreen::createState() const {
  return std::make_unique<_LoginScreenState>();
}

}  // namespace jotwell
