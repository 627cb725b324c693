/*
 * Tests ProtectedStore, a key-to-text store kept as one JSON object in a file encrypted by the
 * installed data protector. Each step builds a fresh store over the same file, so every check goes
 * through the file. ProtectorFixture installs the fake protector off Windows, and plainText and
 * writePlainText read and write the decrypted JSON directly. A damaged file is deleted when it is
 * met, and the call that met it throws.
 */
#include "platform/os/protected_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/utf8_path.h"
#include "tests/platform/os/support/protector_fixture.h"

namespace jw::os {
namespace {

using testing::ProtectorFixture;

class ProtectedStoreTest : public ::testing::Test, protected ProtectorFixture {
 protected:
  // Each call builds a new store over file_, so state held by one object cannot carry over to the
  // next step.
  ProtectedStore store() const { return ProtectedStore(file_, dataProtector()); }

  testing::TemporaryFolder folder_;
  // A name beyond ASCII, as a user's folder may have: file access must not go through a code page.
  std::filesystem::path file_ =
      folder_.path() / pathFromUtf8("missing f\u00F6lder \u2603") / "store.dat";
};

TEST_F(ProtectedStoreTest, ReadingWithoutAFileCreatesNothing) {
  EXPECT_EQ(store().read("a"), std::nullopt);
  store().remove("a");
  // The parent folder does not exist yet; reading and removing must not create it.
  EXPECT_FALSE(std::filesystem::exists(file_.parent_path()));
}

TEST_F(ProtectedStoreTest, KeepsEntriesInTheOrderTheirKeysWereFirstStored) {
  store().write("b", "1");
  store().write("a", "quote\" slash\\ \u00F6 \U0001F600");
  const Bytes blob = readBytes(file_);
  const std::string_view secret = "slash";
  EXPECT_EQ(std::search(blob.begin(), blob.end(), secret.begin(), secret.end()), blob.end())
      << "stored in the clear";
  EXPECT_EQ(plainText(file_), "{\"b\":\"1\",\"a\":\"quote\\\" slash\\\\ \u00F6 \U0001F600\"}");

  // Overwriting b keeps it in first place, ahead of a.
  store().write("b", "2");
  EXPECT_EQ(plainText(file_), "{\"b\":\"2\",\"a\":\"quote\\\" slash\\\\ \u00F6 \U0001F600\"}");
  EXPECT_EQ(store().read("a"), "quote\" slash\\ \u00F6 \U0001F600");

  store().remove("b");
  EXPECT_EQ(plainText(file_), "{\"a\":\"quote\\\" slash\\\\ \u00F6 \U0001F600\"}");
  EXPECT_EQ(store().read("b"), std::nullopt);
}

TEST_F(ProtectedStoreTest, IgnoresMembersThatAreNotTextsAndDropsThemAtTheNextRewrite) {
  writePlainText(file_, R"({"n":1,"a":"x","o":{"k":"v"},"z":null})");
  EXPECT_EQ(store().read("n"), std::nullopt);
  EXPECT_EQ(store().read("a"), "x");

  store().write("b", "y");
  // The number, object and null members are dropped on rewrite; only texts survive.
  EXPECT_EQ(plainText(file_), R"({"a":"x","b":"y"})");
}

TEST_F(ProtectedStoreTest, DeletesADamagedFileAndFailsTheStepThatMetIt) {
  const auto protect = [](std::string_view plain) {
    return dataProtector()->protect(
        std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
  };
  Bytes cut = protect(R"({"a":"1"})");
  cut.resize(cut.size() / 2);
  const std::pair<const char*, Bytes> cases[] = {
      {"not a protected blob", Bytes{0x01, 0x02, 0x7F, 0xFF, 0x00, 0x10}},
      {"a blob cut short", cut},
      {"an empty file", Bytes{}},
      {"not UTF-8", protect("{\"a\":\"\xC3\x28\"}")},
      {"not JSON", protect("{\"a\":")},
      {"a list", protect(R"(["a","b"])")},
      {"a text", protect(R"("a")")},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    writeBytes(file_, content);
    // The read throws and the file is gone, so the next write starts a new object holding only b.
    EXPECT_ANY_THROW(store().read("a"));
    EXPECT_FALSE(std::filesystem::exists(file_));

    store().write("b", "2");
    EXPECT_EQ(plainText(file_), R"({"b":"2"})");
  }
}

TEST_F(ProtectedStoreTest, NamesAJsonValueThatIsNoObject) {
  writePlainText(file_, "[1,2]");
  try {
    store().read("a");
    FAIL() << "a list read as a store";
  } catch (const ProtectedStoreFormatError& e) {
    // The error text names what was wrong with the JSON.
    EXPECT_STREQ(e.what(), "JSON is not an object.");
  }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

#ifndef _WIN32
TEST_F(ProtectedStoreTest, ABlobOfAnotherUserCannotBeRead) {
  // Written under another user key: reading it fails and deletes the file.
  ProtectedStore(file_, std::make_shared<testing::FakeProtector>(0x11)).write("a", "1");
  EXPECT_THROW(store().read("a"), ProtectedDataError);
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(ProtectedStoreTest, ARefusedProtectionLeavesTheFileAsItWas) {
  store().write("a", "1");
  const Bytes before = readBytes(file_);
  const ProtectedStore refusing(file_, std::make_shared<testing::FakeProtector>(0x5A, true));
  EXPECT_THROW(refusing.write("a", "2"), ProtectedDataError);
  // The refused protect throws and the file's bytes stay as they were.
  EXPECT_EQ(readBytes(file_), before);
}

TEST(ProtectedDataTest, NothingIsProtectedWithoutAnInstalledProtector) {
  const std::uint8_t secret[] = {1, 2, 3};
  // This test has no fixture, so no protector is installed and the default one refuses to protect.
  EXPECT_THROW(dataProtector()->protect(secret), ProtectedDataError);
}
#endif

// The JSON library fails on a number out of range with an error of its own kind: that too is a
// damaged file, deleted, so that the store works again afterwards.
TEST_F(ProtectedStoreTest, ANumberOutOfRangeIsADamagedFileToo) {
  writePlainText(file_, R"({"auth_email":"a","auth_password":"b","n":1e400})");
  EXPECT_THROW(store().read("auth_email"), ProtectedStoreFormatError);
  EXPECT_FALSE(std::filesystem::exists(file_));
  store().write("auth_email", "c");
  EXPECT_EQ(store().read("auth_email"), "c");
}

}  // namespace
}  // namespace jw::os
