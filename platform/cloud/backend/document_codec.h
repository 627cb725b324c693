#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

// The storage form of a document: the standard message codec's encoding of its map, which keeps
// the keys in order. Decoding rejects malformed input with CloudError("data-loss").
std::vector<std::uint8_t> encodeDocument(const channels::Map& data);
channels::Map decodeDocument(std::span<const std::uint8_t> bytes);
std::size_t encodedDocumentSize(const channels::Map& data);

}  // namespace jw::cloud::backend
