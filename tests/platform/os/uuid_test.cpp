/*
 * Generates a thousand version-four UUID texts and checks each one's shape: 36 characters, dashes
 * at the four group borders, lower-case hex elsewhere, the version and variant digits in place,
 * and no repeats across the run.
 */
#include "platform/os/uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace jw::os {
namespace {

bool isLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

TEST(UuidTest, GivesDistinctVersionFourTexts) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string uuid = randomUuidV4();
    ASSERT_EQ(uuid.size(), 36u) << uuid;
    for (std::size_t at = 0; at < uuid.size(); ++at) {
      if (at == 8 || at == 13 || at == 18 || at == 23) {
        ASSERT_EQ(uuid[at], '-') << uuid;
      } else {
        ASSERT_TRUE(isLowerHex(uuid[at])) << uuid;
      }
    }
    ASSERT_EQ(uuid[14], '4') << uuid;
    // Position 19 holds the variant digit, and only 8, 9, a or b are accepted there.
    ASSERT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace jw::os
