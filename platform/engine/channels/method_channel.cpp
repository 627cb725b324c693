/*
 * Sends method calls over a messenger and serves them, as encoded envelopes. invokeMethod encodes
 * [method, arguments], sends it, and turns the reply bytes into the future's value or a
 * PlatformError. setMethodCallHandler decodes each incoming call, runs the handler, and answers
 * once the handler's future settles. Every incoming message gets one reply, including undecodable
 * calls and handlers that throw.
 */
#include "platform/engine/channels/method_channel.h"

#include "platform/engine/channels/codec.h"

namespace jw::channels {

namespace {

// The reply envelope for a handler's settled result. A value that cannot be encoded becomes an
// error reply: the caller must always hear back.
Bytes replyFor(const async::Future<Value>& result) {
  try {
    // value() rethrows a failed future's exception. A PlatformError is kept as it is, another
    // std::exception becomes handler-failed with its what() text, and anything else becomes
    // "unknown failure".
    return encodeSuccess(result.value());
  } catch (const PlatformError& error) {
    return encodeError(error);
  } catch (const std::exception& error) {
    return encodeError(PlatformError(kHandlerFailed, error.what()));
  } catch (...) {
    return encodeError(PlatformError(kHandlerFailed, "unknown failure"));
  }
}

}  // namespace

MethodChannel::MethodChannel(Messenger& messenger, std::string name)
    : messenger_(&messenger), name_(std::move(name)) {}

async::Future<Value> MethodChannel::invokeMethod(std::string method, Value arguments) const {
  Bytes message;
  try {
    message = encodeMethodCall(MethodCall{std::move(method), std::move(arguments)});
  } catch (const CodecError&) {
    // An encoding failure fails the returned future instead of throwing from invokeMethod.
    return async::failedFuture<Value>(std::current_exception());
  }
  async::Completer<Value> completer;
  messenger_->send(name_, std::move(message), [completer, name = name_](Bytes reply) mutable {
    // An empty reply means no handler is set on the other side.
    if (reply.empty()) {
      completer.completeError(PlatformError(kMissingPlugin, "nobody handles channel " + name));
      return;
    }
    try {
      Envelope envelope = decodeEnvelope(reply);
      if (auto* value = std::get_if<Value>(&envelope)) {
        completer.complete(std::move(*value));
      } else if (auto* error = std::get_if<PlatformError>(&envelope)) {
        completer.completeError(std::move(*error));
      } else {
        // An end envelope is no valid reply to a call.
        completer.completeError(PlatformError(kMalformedMessage, "a reply that ends a stream"));
      }
    } catch (const CodecError& error) {
      completer.completeError(PlatformError(kMalformedMessage, error.what()));
    }
  });
  return completer.future();
}

void MethodChannel::setMethodCallHandler(Handler handler) const {
  if (!handler) {
    messenger_->setHandler(name_, {});
    return;
  }
  messenger_->setHandler(name_, [handler = std::move(handler)](Bytes message, BinaryReply reply) {
    MethodCall call;
    try {
      call = decodeMethodCall(message);
    } catch (const CodecError& error) {
      reply(encodeError(PlatformError(kMalformedMessage, error.what())));
      return;
    }
    // A handler that throws synchronously is treated like one returning a failed future, so both
    // take the same reply path.
    async::Future<Value> result = [&] {
      try {
        return handler(std::move(call));
      } catch (...) {
        return async::failedFuture<Value>(std::current_exception());
      }
    }();
    // reply is moved into the continuation, so the answer goes out whenever the future settles,
    // possibly later.
    result.onComplete([reply = std::move(reply)](const async::Future<Value>& settled) {
      reply(replyFor(settled));
    });
  });
}

}  // namespace jw::channels
