/*
 * Checks that orderKey turns each value into bytes whose plain byte-wise order agrees with
 * backend::compareValues. A fixed list covers null, booleans, numbers at the edges of double and
 * int64 precision, timestamps, strings, bytes, lists and maps. Every value is compared with every
 * other and with itself, and only the sign of each result is checked.
 */
#include "platform/cloud/server/order_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/cloud/backend/value_order.h"

namespace jw::cloud::server {
namespace {

using channels::Bytes;
using channels::List;
using channels::Map;
using channels::Value;

// Collapses any comparison result to -1, 0 or 1, so results of 7 and 1 both count as "greater" and
// the two functions may differ in magnitude.
int sign(int c) {
  return (c > 0) - (c < 0);
}

// Compares byte by byte as unsigned values, and a key that is a prefix of another ranks first: {0}
// comes before {0, 1}, and {0xff} after both.
int compareKeys(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  const auto order = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Every pair of these values: their keys compare as the values do, equal ones included.
TEST(OrderKeyTest, KeysCompareAsTheValuesDo) {
  // 2^53 is where doubles stop holding every integer: kBig + 1 has no exact double, unlike kBig
  // and kBig + 2 listed beside it.
  constexpr std::int64_t kBig = std::int64_t{1} << 53;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // The list is not required to be in order, since every ordered pair is checked.
  // 9223372036854775808.0 is 2^63, one above the int64 maximum listed just before it.
  const std::vector<Value> values = {
      Value(),
      false,
      true,
      nan,
      -infinity,
      std::numeric_limits<std::int64_t>::min(),
      -1.5,
      -1,
      -0.0,
      0,
      0.0,
      0.5,
      1,
      1.0,
      kBig,
      static_cast<double>(kBig),
      kBig + 1,
      static_cast<double>(kBig + 2),
      std::numeric_limits<std::int64_t>::max() - 1,
      std::numeric_limits<std::int64_t>::max(),
      9223372036854775808.0,
      infinity,
      channels::Timestamp{-5, 0},
      channels::Timestamp{0, 0},
      channels::Timestamp{0, 999999999},
      channels::Timestamp{1, 0},
      channels::ServerTimestamp{},
      "",
      std::string("\0", 1),
      std::string("\0\0", 2),
      std::string("\0a", 2),
      "a",
      std::string("a\0", 2),
      "ab",
      "b",
      "\xc3\xa9",  // é: after every ASCII letter
      Bytes{},
      Bytes{0},
      Bytes{0, 1},
      Bytes{1},
      Bytes{0xff},
      List{},
      List{Value()},
      List{""},
      List{"", ""},
      List{"a"},
      List{"a", 1},
      List{"ab"},
      List{List{}},
      List{Map{}},
      Map{},
      Map{{"", 1}},
      Map{{"a", 1}},
      Map{{"a", 1.0}, {"b", 1}},
      Map{{"b", 1}, {"a", 1}},  // the same map: its entries are compared by key
      Map{{"a", 2}},
      Map{{"ab", 0}},
      Map{{"b", Value()}},
  };
  // Covers n × n pairs, a against b and b against a, so an order that only holds one way round
  // still fails.
  for (const auto& a : values) {
    for (const auto& b : values) {
      EXPECT_EQ(sign(compareKeys(orderKey(a), orderKey(b))), sign(backend::compareValues(a, b)))
          << backend::compareValues(a, b);
    }
  }
}

}  // namespace
}  // namespace jw::cloud::server
