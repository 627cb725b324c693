#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/channels/value.h"

namespace jw::cloud::server {

// A field value as bytes whose order (compared byte by byte, as PostgreSQL compares bytea) is the
// database's order of values (compareValues): equal values, such as 1 and 1.0, get equal keys.
// The service indexes each document field by the first kMaxIndexedKey bytes of its key.
std::vector<std::uint8_t> orderKey(const channels::Value& value);

inline constexpr std::size_t kMaxIndexedKey = 256;

}  // namespace jw::cloud::server
