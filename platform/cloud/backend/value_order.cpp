/*
 * Defines one total order over channel values and uses it to filter and sort query results. Values
 * of different kinds are ordered by kindRank. Within a rank, a comparer for that kind returns -1,
 * 0 or 1, and recurses through compareValues for list elements and map values. queryMatches and
 * queryLess apply this order to a Query's filters and its optional order field.
 */
#include "platform/cloud/backend/value_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jw::cloud::backend {
namespace {

using channels::Map;
using channels::Value;
using Kind = Value::Kind;

int kindRank(Kind kind) {
  switch (kind) {
    case Kind::null:
      return 0;
    case Kind::boolean:
      return 1;
    case Kind::integer:
    // Integers and reals share a rank, so 1 and 1.0 are compared by value across the two kinds.
    case Kind::real:
      return 2;
    case Kind::timestamp:
    case Kind::serverTimestamp:
      // Server timestamps share the timestamp rank, and compareTimes places them after every
      // concrete time.
      return 3;
    case Kind::text:
      return 4;
    case Kind::bytes:
      return 5;
    case Kind::list:
      return 6;
    case Kind::map:
      return 7;
  }
  return 8;
}

template <typename T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareNumbers(const Value& a, const Value& b) {
  if (a.isInt() && b.isInt()) {
    return threeWay(a.asInt(), b.asInt());
  }
  if (a.isDouble() && b.isDouble()) {
    const double x = a.asDouble();
    const double y = b.asDouble();
    if (std::isnan(x) || std::isnan(y)) {
      // NaN sorts below every number and equal to another NaN, which keeps the order total.
      return threeWay(!std::isnan(x), !std::isnan(y));
    }
    return threeWay(x, y);
  }
  // An integer against a double: compare exactly, without rounding the integer to a double.
  const bool aIsInt = a.isInt();
  const std::int64_t i = aIsInt ? a.asInt() : b.asInt();
  const double d = aIsInt ? b.asDouble() : a.asDouble();
  int intVersusDouble = 0;
  if (std::isnan(d)) {
    // NaN is below any integer, as it is in the case where both values are doubles.
    intVersusDouble = 1;
  } else if (d >= 9223372036854775808.0) {
    intVersusDouble = -1;
  } else if (d < -9223372036854775808.0) {
    intVersusDouble = 1;
  } else {
    const double whole = std::floor(d);
    const auto wholeInt = static_cast<std::int64_t>(whole);
    if (i != wholeInt) {
      intVersusDouble = threeWay(i, wholeInt);
    } else {
      // For i = 3: d = 3.5 gives whole 3, equal to i, and 3 < 3.5 gives -1. d = 2.5 gives whole 2
      // and so 1. For d = -2.5, whole is -3.
      intVersusDouble = whole < d ? -1 : 0;
    }
  }
  return aIsInt ? intVersusDouble : -intVersusDouble;
}

int compareBytes(const unsigned char* a, std::size_t an, const unsigned char* b, std::size_t bn) {
  const auto order = std::lexicographical_compare_three_way(a, a + an, b, b + bn);
  // Bytes are compared as unsigned values, so UTF-8 text sorts by code point.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareTexts(std::string_view a, std::string_view b) {
  return compareBytes(reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                      reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

int compareTimes(const Value& a, const Value& b) {
  if (a.isServerTimestamp() || b.isServerTimestamp()) {
    // A pending server timestamp sorts after any concrete one, and two pending ones are equal.
    return threeWay(a.isServerTimestamp(), b.isServerTimestamp());
  }
  return threeWay(a.asTimestamp(), b.asTimestamp());
}

int compareLists(const channels::List& a, const channels::List& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (const int c = compareValues(a[i], b[i]); c != 0) {
      return c;
    }
  }
  // When one list is a prefix of the other, the shorter list comes first.
  return threeWay(a.size(), b.size());
}

std::vector<const Map::Entry*> sortedEntries(const Map& map) {
  std::vector<const Map::Entry*> entries;
  entries.reserve(map.size());
  for (const auto& entry : map) {
    entries.push_back(&entry);
  }
  // Keys are sorted by their bytes, so two maps compare the same whatever order they store their
  // entries in.
  std::sort(entries.begin(), entries.end(),
            [](const auto* x, const auto* y) { return compareTexts(x->first, y->first) < 0; });
  return entries;
}

int compareMaps(const Map& a, const Map& b) {
  const auto x = sortedEntries(a);
  const auto y = sortedEntries(b);
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (const int c = compareTexts(x[i]->first, y[i]->first); c != 0) {
      return c;
    }
    if (const int c = compareValues(x[i]->second, y[i]->second); c != 0) {
      return c;
    }
  }
  // When all common entries are equal, the map with fewer keys comes first.
  return threeWay(x.size(), y.size());
}

}  // namespace

int compareValues(const Value& a, const Value& b) {
  if (const int c = threeWay(kindRank(a.kind()), kindRank(b.kind())); c != 0) {
    return c;
  }
  switch (a.kind()) {
    case Kind::null:
      return 0;
    case Kind::boolean:
      return threeWay(a.asBool(), b.asBool());
    case Kind::integer:
    case Kind::real:
      return compareNumbers(a, b);
    case Kind::timestamp:
    case Kind::serverTimestamp:
      return compareTimes(a, b);
    case Kind::text:
      return compareTexts(a.asString(), b.asString());
    case Kind::bytes: {
      const auto& x = a.asBytes();
      const auto& y = b.asBytes();
      return compareBytes(x.data(), x.size(), y.data(), y.size());
    }
    case Kind::list:
      return compareLists(a.asList(), b.asList());
    case Kind::map:
      return compareMaps(a.asMap(), b.asMap());
  }
  return 0;
}

bool queryMatches(const Query& query, const Map& data) {
  for (const auto& filter : query.filters) {
    const Value* value = data.find(filter.field);
    // A missing field fails the filter. A filter value of 1 matches a stored 1.0 because the two
    // compare equal.
    if (value == nullptr || compareValues(*value, filter.value) != 0) {
      return false;
    }
  }
  // A document without the order field is left out of an ordered result.
  return !query.order || data.contains(query.order->field);
}

bool queryLess(const Query& query, std::string_view pathA, const Map& a, std::string_view pathB,
               const Map& b) {
  int c = 0;
  const bool descending = query.order && query.order->descending;
  if (query.order) {
    const Value* x = a.find(query.order->field);
    const Value* y = b.find(query.order->field);
    // If either document lacks the field, c stays 0 and the paths decide the order.
    if (x != nullptr && y != nullptr) {
      c = compareValues(*x, *y);
    }
  }
  if (c == 0) {
    c = compareTexts(pathA, pathB);
  }
  // Flipping c as a whole sorts path ties in the same direction as the field values.
  return descending ? c > 0 : c < 0;
}

}  // namespace jw::cloud::backend
