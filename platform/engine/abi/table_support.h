#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/engine/abi/engine.h"
#include "platform/engine/abi/jw_engine_abi.h"

// Shared by the files that implement the entries of the function table.
namespace jw::engine::table {

// JwEngine is never defined: the handle is the Engine itself.
inline Engine& of(JwEngine* engine) {
  return *reinterpret_cast<Engine*>(engine);
}
inline JwEngine* handleOf(Engine& engine) {
  return reinterpret_cast<JwEngine*>(&engine);
}

// Runs an entry's body so that no exception reaches the application.
template <class Body>
JwResult guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::invalid_argument&) {
    return JW_ERROR_INVALID_ARGUMENT;
  } catch (...) {
    return JW_ERROR_FAILED;
  }
}

// A record from the application must be of the version this engine knows, with all its fields.
template <class Record>
bool isKnownRecord(const Record& record, std::uint32_t version) {
  return record.version == version && record.size >= sizeof(Record);
}

// Fills a record the application allocated, no further than the size it set: an application
// built against an older, smaller record is not overrun.
template <class Record>
void writeRecord(Record* out, Record filled) {
  const std::size_t size = std::min<std::size_t>(out->size, sizeof(Record));
  filled.size = static_cast<std::uint32_t>(size);
  std::memcpy(out, &filled, size);
}

}  // namespace jw::engine::table
