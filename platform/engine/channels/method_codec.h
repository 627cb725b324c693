#pragma once

#include <functional>
#include <string>
#include <variant>

#include "platform/engine/channels/codec.h"
#include "platform/engine/channels/platform_error.h"
#include "platform/engine/channels/value.h"

namespace jw::channels {

// The envelopes of method calls and their replies, and of event-channel events, each one value
// of the standard codec:
//   call     [method text, arguments]
//   success  [value]          (also a data event)
//   error    [code text, message text, details]   (also an error event)
//   end      []               (an event stream's end)
struct MethodCall {
  std::string method;
  Value arguments;
};

Bytes encodeMethodCall(const MethodCall& call);
// Throws CodecError when the message is not a call envelope.
MethodCall decodeMethodCall(const Bytes& message);

Bytes encodeSuccess(Value value);
// A success envelope whose value `writeValue` writes, as one value.
Bytes encodeSuccess(const std::function<void(Encoder&)>& writeValue);
Bytes encodeError(const PlatformError& error);
Bytes encodeEnd();

// A decoded reply or event: a value, an error, or the end of a stream.
struct EndOfStream {};
using Envelope = std::variant<Value, PlatformError, EndOfStream>;
// Throws CodecError when the message is no envelope of these three kinds.
Envelope decodeEnvelope(const Bytes& message);

}  // namespace jw::channels
