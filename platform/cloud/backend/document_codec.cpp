/*
 * Turns documents into bytes and back with the channels codec. Decoding turns both a codec failure
 * and a top-level value that is not a map into data-loss.
 */
#include "platform/cloud/backend/document_codec.h"

#include "platform/cloud/backend/cloud_error.h"
#include "platform/engine/channels/codec.h"

namespace jw::cloud::backend {

std::vector<std::uint8_t> encodeDocument(const channels::Map& data) {
  return channels::encode(data);
}

channels::Map decodeDocument(std::span<const std::uint8_t> bytes) {
  channels::Value value;
  try {
    value = channels::decode(bytes.data(), bytes.size());
  } catch (const channels::CodecError&) {
    throw CloudError("data-loss", "A stored document is malformed");
  }
  if (!value.isMap()) {
    throw CloudError("data-loss", "A stored document is malformed");
  }
  // Moves the map out of the local value instead of copying it.
  return std::move(value.asMap());
}

std::size_t encodedDocumentSize(const channels::Map& data) {
  return channels::encodedSize(data);
}

}  // namespace jw::cloud::backend
