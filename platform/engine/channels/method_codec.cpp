/*
 * Encodes and decodes the envelopes, each one a list value whose length tells its kind: 2 for a
 * call, 1 for success, 3 for error and 0 for end. Decoding checks only the length and the types of
 * the leading items, and throws CodecError otherwise.
 */
#include "platform/engine/channels/method_codec.h"

#include "platform/engine/channels/codec.h"

namespace jw::channels {

Bytes encodeMethodCall(const MethodCall& call) {
  return encode(List{call.method, call.arguments});
}

MethodCall decodeMethodCall(const Bytes& message) {
  Value value = decode(message);
  // For example, ["get", args] decodes, while ["get"] or [7, args] fail.
  if (!value.isList() || value.asList().size() != 2 || !value.asList()[0].isString()) {
    throw CodecError("malformed message: not a method call");
  }
  List& parts = value.asList();
  return MethodCall{parts[0].asString(), std::move(parts[1])};
}

Bytes encodeSuccess(Value value) {
  // Moved in, not copied: an event can hold thousands of documents.
  List reply;
  reply.push_back(std::move(value));
  return encode(Value(std::move(reply)));
}

Bytes encodeSuccess(const std::function<void(Encoder&)>& writeValue) {
  Encoder encoder;
  // The one-item list header is written directly, so writeValue streams the event into the encoder
  // without building a Value.
  encoder.beginList(1);
  writeValue(encoder);
  encoder.end();
  return encoder.take();
}

Bytes encodeError(const PlatformError& error) {
  return encode(List{error.code(), error.message(), error.details()});
}

Bytes encodeEnd() {
  return encode(List{});
}

Envelope decodeEnvelope(const Bytes& message) {
  Value value = decode(message);
  if (value.isList()) {
    List& parts = value.asList();
    switch (parts.size()) {
      case 0:
        return EndOfStream{};
      case 1:
        return std::move(parts[0]);
      case 3:
        // A three-item list whose first two items are not text is rejected rather than read as an
        // error.
        if (parts[0].isString() && parts[1].isString()) {
          return PlatformError(parts[0].asString(), parts[1].asString(), std::move(parts[2]));
        }
        break;
      default:
        break;
    }
  }
  throw CodecError("malformed message: not a reply or event");
}

}  // namespace jw::channels
