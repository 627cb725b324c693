#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/backend/backend.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::wire {

// The messages between the SDK's remote backend and the cloud service. Each WebSocket binary
// message is one map in the standard message codec and carries "v", the protocol version.
//   request  {v, id, op, ...}           the client's call; id chosen by the client
//   reply    {v, id, result} or {v, id, error: {code, message}}
//   push     {v, push: watch id, seq, changes}   a live query's changes, seq rising per user
//   notice   {v, notice: "reconnect"}  the service is stopping; connect again
// The request "ping" is answered with a null result at once: the client's heartbeat.
// Decoding failures throw CloudError("invalid-argument") naming what is wrong.
inline constexpr std::int64_t kProtocolVersion = 1;
// Larger messages are refused by both sides: a batch may hold several 1 MiB documents.
inline constexpr std::size_t kMaxMessageBytes = 16 * 1024 * 1024;

channels::Bytes encodeMessage(const channels::Map& message);
// The map of a message; throws for bytes that are not a codec map.
channels::Map decodeMessage(const channels::Bytes& bytes);

// Field access that throws CloudError("invalid-argument") for a missing or mistyped field.
const std::string& textField(const channels::Map& map, const char* key);
std::int64_t intField(const channels::Map& map, const char* key);
const channels::Map& mapField(const channels::Map& map, const char* key);
const channels::List& listField(const channels::Map& map, const char* key);

channels::Value toValue(const backend::Write& write);
backend::Write writeFrom(const channels::Value& value);
channels::Value toValue(const backend::Query& query);
backend::Query queryFrom(const channels::Map& map);
channels::Value toValue(const backend::Document& document);
backend::Document documentFrom(const channels::Value& value);
channels::Value toValue(const backend::DocumentChange& change);
backend::DocumentChange changeFrom(const channels::Value& value);
channels::Value toValue(const backend::CommitResult& result);
backend::CommitResult commitResultFrom(const channels::Value& value);
channels::Value toValue(const backend::Session& session);
backend::Session sessionFrom(const channels::Value& value);
channels::Value toValue(const backend::CloudError& error);
backend::CloudError errorFrom(const channels::Value& value);

}  // namespace jw::cloud::wire
