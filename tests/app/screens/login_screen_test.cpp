/*
 * Checks the sign-in screen against a local test cloud: switching between the sign-in and
 * create-account modes, how the typed e-mail and password are used, and that a second request
 * cannot start while one is pending. Each test starts signed out, with a known user and no
 * credentials file. The helpers find the two outlined fields by label, treat the one filled button
 * as the submit button, and treat a circular progress indicator as "busy". Tests read the outcome
 * from the auth singleton's current user and from the credential store.
 */
#include "screens/login_screen.h"

#include "platform/cloud/client/auth.h"
#include "platform/os/protected_store.h"
#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "services/credential_store.h"
#include "tests/app/support/app_screen_fixture.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;

class LoginScreenTest : public testing::AppScreenFixture {
 protected:
  // Removing the credentials file first means remembered() can only report what this test's
  // sign-in saved. Signing out after createUser leaves the screen signed out, with "ada" as an
  // account it can sign in to.
  void SetUp() override {
    credentialFile_ = jw::os::ProtectedStore::forCurrentUser().file();
    std::filesystem::remove(credentialFile_);
    cloud.createUser("ada@example.com", "correct horse");
    cloud.signOut();
    show(LoginScreen{});
  }
  // The credentials file is removed again so the next test or suite does not find this test's
  // saved login.
  void TearDown() override {
    std::filesystem::remove(credentialFile_);
    AppScreenFixture::TearDown();
  }

  // The outlined fields, by their labels.
  Finder emailField() const {
    return Finder{"the e-mail field", [](const jw::ui::Element& e) {
                    return e.control().is<jw::ui::EditField>() &&
                           e.control().as<jw::ui::EditField>().label == "Email" &&
                           e.control().as<jw::ui::EditField>().look == jw::ui::FieldLook::outlined;
                  }};
  }
  Finder passwordField() const {
    return Finder{"the password field", [](const jw::ui::Element& e) {
                    return e.control().is<jw::ui::EditField>() &&
                           e.control().as<jw::ui::EditField>().label == "Password" &&
                           e.control().as<jw::ui::EditField>().look == jw::ui::FieldLook::outlined;
                  }};
  }
  Finder mainButton() const { return Finder::type<jw::ui::FilledButton>(); }
  bool busy() const { return screen.exists(Finder::type<jw::ui::CircularProgress>()); }
  // Reads the user from the auth singleton, so a sign-in counts even if the screen shows nothing
  // about it.
  std::optional<std::string> signedInEmail() const {
    const auto user = jw::cloud::Auth::instance().currentUser();
    return user ? std::optional(user->email) : std::nullopt;
  }
  // Waits on the asynchronous credential read through the cloud fixture. An empty result means
  // nothing was stored.
  std::optional<Credentials> remembered() { return cloud.wait(CredentialStore::read()); }

  std::filesystem::path credentialFile_;
};

TEST_F(LoginScreenTest, TheModeToggleSwitchesTextsAndClearsTheErrorButKeepsTheFields) {
  EXPECT_TRUE(shows("Jotwell"));
  EXPECT_TRUE(shows("Sign in"));
  EXPECT_TRUE(shows("No account? Create one"));
  EXPECT_FALSE(shows("At least 6 characters"));

  typeInto(emailField(), "ada@example.com");
  typeInto(passwordField(), "wrong");
  screen.tap(mainButton());
  // The wrong password has to finish its round trip before the error text can be checked. Waiting
  // for "not busy" waits for that answer.
  ASSERT_TRUE(pumpUntil([&] { return !busy(); }));
  EXPECT_TRUE(shows("The e-mail address or the password is wrong."));
  EXPECT_FALSE(signedInEmail());

  screen.tap(Finder::text("No account? Create one"));
  EXPECT_FALSE(shows("The e-mail address or the password is wrong."));
  EXPECT_TRUE(shows("Create account"));
  EXPECT_TRUE(shows("At least 6 characters"));
  EXPECT_TRUE(shows("Already have an account? Sign in"));
  // The texts stayed: the password is corrected and the sign-in goes through.
  screen.tap(Finder::text("Already have an account? Sign in"));
  // The fields survived both mode toggles, so the password field still holds "wrong". Focusing it
  // and pressing backspace five times removes exactly those five characters before the right
  // password is typed.
  typeInto(passwordField(), "");
  for (int i = 0; i < 5; ++i) {
    pressKey(JW_KEY_BACKSPACE);
  }
  jw::ui::testing::type(screen, "correct horse");
  pressKey(JW_KEY_ENTER);
  // Enter in the password field submits the form. The loop waits for both the signed-in user and
  // the spinner to go away, so the credentials are saved before they are read.
  ASSERT_TRUE(pumpUntil([&] { return signedInEmail().has_value() && !busy(); }));
  EXPECT_EQ(remembered(), (Credentials{"ada@example.com", "correct horse"}));
}

TEST_F(LoginScreenTest, CreatesAnAccountWithTheTrimmedEmailAndTheUntrimmedPassword) {
  screen.tap(Finder::text("No account? Create one"));
  // The blanks around the e-mail are trimmed before the account is created. The blanks around the
  // password are kept and stored as typed, and the later direct sign-in with " secret1 " proves
  // the account's password includes them.
  typeInto(emailField(), "  bea@example.com ");
  typeInto(passwordField(), " secret1 ");
  screen.tap(mainButton());
  ASSERT_TRUE(pumpUntil([&] { return signedInEmail().has_value() && !busy(); }));
  EXPECT_EQ(signedInEmail(), "bea@example.com");
  EXPECT_EQ(remembered(), (Credentials{"bea@example.com", " secret1 "}));
  cloud.signOut();
  EXPECT_EQ(cloud.signIn("bea@example.com", " secret1 ").email, "bea@example.com");
}

TEST_F(LoginScreenTest, EnterInTheEmailFieldSendsNothingAndWhileBusyNoSecondRequestStarts) {
  // Held sign-ins stay pending at the backend until answered, so the test can count requests and
  // look at the busy state in between.
  cloud.backend().holdSignIns();
  typeInto(emailField(), "ada@example.com");
  pressKey(JW_KEY_ENTER);  // moves on to the password field
  pumpFor(std::chrono::milliseconds(50));
  // Zero held requests after Enter in the e-mail field shows that Enter there only moves the
  // focus.
  EXPECT_EQ(cloud.backend().heldSignIns(), 0U);
  EXPECT_FALSE(busy());

  jw::ui::testing::type(screen, "correct horse");
  pressKey(JW_KEY_ENTER);
  ASSERT_TRUE(pumpUntil([&] { return cloud.backend().heldSignIns() == 1; }));
  EXPECT_TRUE(busy());
  // While a request is pending, both the submit button and the mode toggle are disabled, so
  // neither a tap nor a mode switch can start anything.
  EXPECT_FALSE(screen.isEnabled(mainButton()));
  EXPECT_FALSE(screen.isEnabled(Finder::text("No account? Create one")));
  pressKey(JW_KEY_ENTER);
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(cloud.backend().heldSignIns(), 1U) << "Enter while busy starts no second request";

  // Answering the one held request completes the sign-in, which then stores the credentials just
  // like an unheld one.
  cloud.backend().answerHeldSignIns();
  ASSERT_TRUE(pumpUntil([&] { return signedInEmail().has_value() && !busy(); }));
  EXPECT_EQ(remembered(), (Credentials{"ada@example.com", "correct horse"}));
}

}  // namespace
}  // namespace jotwell
