#pragma once

#include <string_view>

#include "platform/cloud/backend/query.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

// The database's total order of values: by kind first (null < bool < number < timestamp < text
// < bytes < list < map), then within the kind: false < true; integers and doubles together by
// numeric value (NaN before every other number); texts by their UTF-8 bytes; bytes
// lexicographically; lists element by element, a prefix first; maps by their entries sorted by
// key. A ServerTimestamp placeholder ranks as a timestamp after every real timestamp.
// Returns <0, 0 or >0.
int compareValues(const channels::Value& a, const channels::Value& b);

// Whether the document (its data) satisfies every filter and holds the order field.
bool queryMatches(const Query& query, const channels::Map& data);

// The query's order of two matching documents: the order field in its direction, ties by path
// in the same direction; without an order, by path ascending. True when `a` comes first.
bool queryLess(const Query& query, std::string_view pathA, const channels::Map& a,
               std::string_view pathB, const channels::Map& b);

}  // namespace jw::cloud::backend
