/*
 * Runs table cases of Key equality: value keys compare by kind and value, so a text "7" differs
 * from the number 7 and an empty key from an empty text, global keys equal only their copies, and
 * every equal pair must hash alike.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/foundation/key.h"

namespace jw::ui {
namespace {

TEST(KeyTest, ValueKeysMatchByValueAndGlobalKeysOnlyTheirCopies) {
  const Key global = Key::global();
  const Key copy = global;
  struct Case {
    Key a;
    Key b;
    bool equal;
  } cases[] = {
      {Key("note-1"), Key(std::string("note-1")), true},
      {Key("note-1"), Key("note-2"), false},
      {Key(7), Key(std::int64_t{7}), true},
      {Key("7"), Key(7), false},
      {Key(), Key(), true},
      {Key(), Key(""), false},
      {global, copy, true},
      {global, Key::global(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.describe() << " vs " << c.b.describe();
    if (c.equal) {
      EXPECT_EQ(c.a.hash(), c.b.hash());
    }
  }
  EXPECT_TRUE(global.isGlobal());
  EXPECT_FALSE(Key("x").isGlobal());
  EXPECT_TRUE(Key().isEmpty());
}

}  // namespace
}  // namespace jw::ui
