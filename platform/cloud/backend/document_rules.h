#pragma once

#include <cstddef>
#include <optional>

#include "platform/cloud/backend/write.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

inline constexpr std::size_t kMaxDocumentBytes = 1048576;

// Checks a write before anything is stored: a valid document path, no empty field key, no
// ServerTimestamp inside a list, no list directly inside a list, and an encoded document of at
// most kMaxDocumentBytes. Throws CloudError("invalid-argument").
void validateWrite(const Write& write);

// The document after `write`, given the document before it (none when missing), with each
// ServerTimestamp placeholder replaced by `serverTime`, or kept when serverTime is none. An
// update of a missing document throws CloudError("not-found"); a delete gives none.
std::optional<channels::Map> applyWrite(const std::optional<channels::Map>& before,
                                        const Write& write,
                                        std::optional<channels::Timestamp> serverTime);

}  // namespace jw::cloud::backend
