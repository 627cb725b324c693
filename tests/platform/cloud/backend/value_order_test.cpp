/*
 * Checks the total order over stored values, with numbers compared by value across integers and
 * doubles, and how queries filter documents and order them. compareValues returns a negative, zero
 * or positive result. queryMatches decides whether a document belongs to a query, and queryLess
 * sorts two documents for it.
 */
#include "platform/cloud/backend/value_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace jw::cloud::backend {
namespace {

using channels::Bytes;
using channels::List;
using channels::Map;
using channels::ServerTimestamp;
using channels::Timestamp;
using channels::Value;

// Strictly increasing, across and within kinds.
TEST(ValueOrderTest, SortsByKindThenWithinKind) {
  // Kinds come in the order null, booleans, numbers (NaN before -infinity), timestamps, then the
  // server-timestamp placeholder, strings, bytes, lists and maps. ±9007199254740993 is 2^53+1,
  // which a double cannot hold, and it still sorts correctly, so integers are not compared by
  // converting them to double. Timestamps order by seconds and then by nanoseconds. Strings order
  // by UTF-8 bytes, so "Z" comes before "a". Lists order element by element, so [1] < [1, 0] <
  // [2]. Maps order by key and then by value.
  const std::vector<Value> ascending = {
      Value(),
      Value(false),
      Value(true),
      Value(std::numeric_limits<double>::quiet_NaN()),
      Value(-std::numeric_limits<double>::infinity()),
      Value(std::int64_t{-9007199254740993}),
      Value(-1.5),
      Value(1),
      Value(1.5),
      Value(std::int64_t{9007199254740993}),  // not representable as a double
      Value(9007199254740994.0),
      Value(Timestamp{-1, 999999999}),
      Value(Timestamp{0, 0}),
      Value(Timestamp{0, 1}),
      Value(ServerTimestamp{}),
      Value(""),
      Value("Z"),
      Value("a"),
      Value("a\x01"),
      Value("\xef\xbf\xbf"),      // U+FFFF: before U+1D11E by UTF-8 bytes, after it in UTF-16
      Value("\xf0\x9d\x84\x9e"),  // U+1D11E
      Value(Bytes{}),
      Value(Bytes{0x00}),
      Value(Bytes{0xff}),
      Value(List{}),
      Value(List{Value(1)}),
      Value(List{Value(1), Value(0)}),
      Value(List{Value(2)}),
      Value(Map{}),
      Value(Map{{"a", 1}}),
      Value(Map{{"a", 2}}),
      Value(Map{{"b", 0}}),
  };
  // Each pair is compared in both directions, and each value with itself, so the order is checked
  // to be antisymmetric and reflexive.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    EXPECT_EQ(compareValues(ascending[i], ascending[i]), 0) << i;
    for (std::size_t j = i + 1; j < ascending.size(); ++j) {
      EXPECT_LT(compareValues(ascending[i], ascending[j]), 0) << i << " < " << j;
      EXPECT_GT(compareValues(ascending[j], ascending[i]), 0) << j << " > " << i;
    }
  }
}

TEST(ValueOrderTest, NumbersCompareByValueAcrossIntAndDouble) {
  EXPECT_EQ(compareValues(Value(1), Value(1.0)), 0);
  // -0.0 equals 0, and NaN equals NaN, which is unlike IEEE comparison.
  EXPECT_EQ(compareValues(Value(-0.0), Value(0)), 0);
  EXPECT_EQ(compareValues(Value(std::nan("")), Value(std::nan(""))), 0);
  // Maps compare by their keys in sorted order, not by insertion order.
  EXPECT_EQ(compareValues(Value(Map{{"a", 1}, {"b", 2}}), Value(Map{{"b", 2}, {"a", 1}})), 0);
}

TEST(ValueOrderTest, QueryMatchesNeedsOrderFieldAndEveryFilter) {
  // The true flag sorts updatedAt in descending order, as the tie test below shows.
  Query query{"users/u/notes", {{"folderId", Value("f1")}}, Query::Order{"updatedAt", true}};
  EXPECT_TRUE(queryMatches(query, Map{{"folderId", "f1"}, {"updatedAt", Timestamp{1, 0}}}));
  // A null order field still counts as present. A document that lacks the field, as on the next
  // line, is left out.
  EXPECT_TRUE(queryMatches(query, Map{{"folderId", "f1"}, {"updatedAt", nullptr}}));
  EXPECT_FALSE(queryMatches(query, Map{{"folderId", "f1"}}));
  EXPECT_FALSE(queryMatches(query, Map{{"folderId", "f2"}, {"updatedAt", Timestamp{1, 0}}}));
  EXPECT_FALSE(queryMatches(query, Map{{"updatedAt", Timestamp{1, 0}}}));
  Query numbers{"c", {{"n", Value(1)}}, std::nullopt};
  // The integer filter 1 matches the stored double 1.0.
  EXPECT_TRUE(queryMatches(numbers, Map{{"n", 1.0}}));
}

TEST(ValueOrderTest, TiesFollowThePathInTheOrdersDirection) {
  const Map same{{"k", 1}};
  Query ascending{"c", {}, Query::Order{"k", false}};
  Query descending{"c", {}, Query::Order{"k", true}};
  // When the order field is equal, the document paths break the tie. The path order is reversed
  // when the order is descending.
  EXPECT_TRUE(queryLess(ascending, "c/a", same, "c/b", same));
  EXPECT_FALSE(queryLess(ascending, "c/b", same, "c/a", same));
  EXPECT_TRUE(queryLess(descending, "c/b", same, "c/a", same));
  EXPECT_TRUE(queryLess(descending, "c/a", Map{{"k", 2}}, "c/b", Map{{"k", 1}}));
}

}  // namespace
}  // namespace jw::cloud::backend
