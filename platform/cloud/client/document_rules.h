#pragma once

#include "platform/engine/channels/value.h"

namespace jw::cloud {

inline constexpr std::int64_t kMinTimestampSeconds = -62135596800;  // 0001-01-01T00:00:00Z
inline constexpr std::int64_t kMaxTimestampSeconds = 253402300799;  // 9999-12-31T23:59:59Z

// Throws CloudException("invalid-argument") for what the database cannot store: a timestamp
// outside 0001-01-01 … 9999-12-31 or with nanoseconds outside 0 … 999,999,999, and a
// server-timestamp placeholder inside a list.
void validateDocumentData(const channels::Map& data);

// A value to compare documents with: the same rules, and no placeholder at all.
void validateFilterValue(const channels::Value& value);

}  // namespace jw::cloud
