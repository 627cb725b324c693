#include <gtest/gtest.h>

#include <set>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/password_hasher.h"
#include "platform/cloud/backend/secure_random.h"

namespace jw::cloud::backend {
namespace {

TEST(PasswordHasherTest, VerifiesOnlyTheSamePasswordWithItsOwnSalt) {
  const auto first = hashPassword("correct horse", 1000);
  const auto second = hashPassword("correct horse", 1000);
  EXPECT_EQ(first.hash.size(), 32u);
  EXPECT_EQ(first.salt.size(), 16u);
  EXPECT_NE(first.salt, second.salt);
  EXPECT_NE(first.hash, second.hash);
  EXPECT_TRUE(verifyPassword("correct horse", first));
  EXPECT_FALSE(verifyPassword("correct horsf", first));
  EXPECT_FALSE(verifyPassword("", first));
  auto fewerRounds = first;
  fewerRounds.iterations = 999;
  EXPECT_FALSE(verifyPassword("correct horse", fewerRounds));
}

// What unknown e-mails are checked against: made without a hash, shaped like a real one, given by
// no password, and checked at the cost of one hash.
TEST(PasswordHasherTest, UnmatchableHashCostsOneHashToCheckAndMatchesNothing) {
  const auto before = derivationCount();
  const auto first = unmatchableHash(1000);
  const auto second = unmatchableHash(1000);
  EXPECT_EQ(derivationCount(), before);
  EXPECT_EQ(first.hash.size(), 32u);
  EXPECT_EQ(first.salt.size(), 16u);
  EXPECT_EQ(first.iterations, 1000);
  EXPECT_NE(first.salt, second.salt);
  EXPECT_NE(first.hash, second.hash);
  for (const char* password : {"", "correct horse"}) {
    EXPECT_FALSE(verifyPassword(password, first)) << password;
  }
  EXPECT_EQ(derivationCount(), before + 2);
  EXPECT_THROW(unmatchableHash(0), CloudError);
}

// The standard PBKDF2-HMAC-SHA256 test vector (password "password", salt "salt", 1 round),
// so both crypto back ends are checked against the same known answer.
TEST(PasswordHasherTest, MatchesTheKnownAnswer) {
  PasswordHash known;
  known.salt = {'s', 'a', 'l', 't'};
  known.iterations = 1;
  known.hash = {0x12, 0x0f, 0xb6, 0xcf, 0xfc, 0xf8, 0xb3, 0x2c, 0x43, 0xe7, 0x22,
                0x52, 0x56, 0xc4, 0xf8, 0x37, 0xa8, 0x65, 0x48, 0xc9, 0x2c, 0xcc,
                0x35, 0x48, 0x08, 0x05, 0x98, 0x7c, 0xb7, 0x0b, 0xe1, 0x7b};
  EXPECT_TRUE(verifyPassword("password", known));
}

TEST(SecureRandomTest, IdsAreTwentyLettersOrDigitsAndDistinct) {
  std::set<std::string> seen;
  std::set<char> characters;
  for (int i = 0; i < 2000; ++i) {
    const auto id = secureRandomId();
    ASSERT_EQ(id.size(), 20u);
    for (const char c : id) {
      ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << id;
      characters.insert(c);
    }
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
  EXPECT_EQ(characters.size(), 62u);  // 40,000 draws reach every character
}

}  // namespace
}  // namespace jw::cloud::backend
