/*
 * Checks the credential store end to end through its protected file. Each test starts and ends
 * with no file. The store's futures are run to completion on a virtual-clock run loop, and the
 * file is then inspected through the fixture's plain-text and raw-byte helpers. SetUp points the
 * configuration folder at the test's temporary folder before asking the protected store for its
 * file, so that on non-Windows builds the per-user file lands inside that folder. The tests cover
 * a missing file, saving and overwriting, clearing, partial or mistyped contents, damaged files
 * that a read deletes, and a save whose protection fails.
 */
#include "services/credential_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/async/run_loop.h"
#include "platform/os/protected_store.h"
#include "tests/platform/os/support/protector_fixture.h"

namespace jotwell {
namespace {

using jw::os::testing::ProtectorFixture;

// Runs against the store of the running program: natively in a folder of the test's own with a
// stand-in protector, on Windows in the roaming application-data folder with the real data
// protection.
class CredentialStoreTest : public ::testing::Test, protected ProtectorFixture {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // The last argument 1 replaces any value inherited from the environment.
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
#endif
    file_ = jw::os::ProtectedStore::forCurrentUser().file();
    // Removing first keeps a file left by an earlier run out of the test; remove on a missing path
    // returns false without throwing.
    std::filesystem::remove(file_);
  }
  void TearDown() override {
    std::filesystem::remove(file_);
  }

  // Runs every queued task until none is left, then takes the value; value() rethrows a stored
  // error, so a failed operation fails the test at this call.
  template <typename T>
  T settle(jw::async::Future<T> future) {
    loop_.runUntilIdle();
    return future.value();
  }

  // A virtual clock, so runUntilIdle never waits on real time.
  jw::async::RunLoop loop_{jw::async::RunLoop::ClockKind::virtualTime};
  jw::os::testing::TemporaryFolder folder_;
  std::filesystem::path file_;
};

TEST_F(CredentialStoreTest, WithoutAFileReadsNoneAndCreatesNone) {
  EXPECT_EQ(settle(CredentialStore::read()), std::nullopt);
  // Clearing with no file must not create an empty one.
  settle(CredentialStore::clear());
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(CredentialStoreTest, SavesBothTextsInTheirOrderAndReadsThemBack) {
  // The password holds a non-ASCII letter, a space and quotes, so the stored text shows the quotes
  // escaped and the letter written as is.
  settle(CredentialStore::save("ann@example.com", "p\u00E4ss \"w\""));
  EXPECT_EQ(plainText(file_), R"({"auth_email":"ann@example.com","auth_password":"p)"
                              "\u00E4"
                              R"(ss \"w\""})");

  // A second save replaces both fields rather than adding to them.
  settle(CredentialStore::save("bob@example.com", "second"));
  EXPECT_EQ(plainText(file_), R"({"auth_email":"bob@example.com","auth_password":"second"})");
  EXPECT_EQ(settle(CredentialStore::read()), (Credentials{"bob@example.com", "second"}));
}

TEST_F(CredentialStoreTest, ClearForgetsBoth) {
  settle(CredentialStore::save("ann@example.com", "secret"));
  settle(CredentialStore::clear());
  // Clearing leaves an empty object rather than deleting the file.
  EXPECT_EQ(plainText(file_), "{}");
  EXPECT_EQ(settle(CredentialStore::read()), std::nullopt);
}

TEST_F(CredentialStoreTest, AnEmailAloneReadsAsNone) {
  // A lone email, or a password with an email that is a number, yields no credentials rather than
  // a partial pair.
  writePlainText(file_, R"({"auth_email":"ann@example.com"})");
  EXPECT_EQ(settle(CredentialStore::read()), std::nullopt);
  writePlainText(file_, R"({"auth_password":"secret","auth_email":7})");
  EXPECT_EQ(settle(CredentialStore::read()), std::nullopt);
}

TEST_F(CredentialStoreTest, ADamagedFileIsDeletedAndCostsOneRead) {
  // One file decrypts to JSON of the wrong shape, the other cannot be decrypted at all; both must
  // behave alike.
  const std::pair<const char*, bool> cases[] = {{"a list", true}, {"undecryptable", false}};
  for (const auto& [name, decryptable] : cases) {
    SCOPED_TRACE(name);
    if (decryptable) {
      writePlainText(file_, R"(["ann@example.com","secret"])");
    } else {
      writeBytes(file_, jw::os::Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x00, 0x00, 0x00});
    }
    EXPECT_EQ(settle(CredentialStore::read()), std::nullopt);
    // The read removes the damaged file, so the next save starts fresh and reads back.
    EXPECT_FALSE(std::filesystem::exists(file_));

    settle(CredentialStore::save("ann@example.com", "secret"));
    EXPECT_EQ(settle(CredentialStore::read()), (Credentials{"ann@example.com", "secret"}));
  }
}

TEST_F(CredentialStoreTest, ClearSwallowsADamagedFile) {
  writePlainText(file_, "not json");
  // The future is run by hand and only its error flag is checked, because clear must report no
  // error even when the file cannot be parsed.
  const auto cleared = CredentialStore::clear();
  loop_.runUntilIdle();
  EXPECT_FALSE(cleared.hasError());
  EXPECT_FALSE(std::filesystem::exists(file_));
}

#ifndef _WIN32
TEST_F(CredentialStoreTest, SaveFailuresReachTheCaller) {
  // The fake protector installed here makes protection fail, so the ProtectedDataError must reach
  // the caller through the future and no file may be written.
  jw::os::setDataProtector(std::make_shared<jw::os::testing::FakeProtector>(0x5A, true));
  const auto saved = CredentialStore::save("ann@example.com", "secret");
  loop_.runUntilIdle();
  EXPECT_THROW(saved.value(), jw::os::ProtectedDataError);
  EXPECT_FALSE(std::filesystem::exists(file_));
}
#endif

}  // namespace
}  // namespace jotwell
