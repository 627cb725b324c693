#pragma once

#include <functional>
#include <string>

#include "platform/async/future.h"
#include "platform/engine/channels/messenger.h"
#include "platform/engine/channels/method_codec.h"

namespace jw::channels {

// Named method calls over a messenger. The caller's side invokes; the other side sets a handler.
class MethodChannel {
 public:
  // The handler's future gives the reply's value; a PlatformError it fails with becomes the error
  // reply as it is, any other failure the error reply "handler-failed" with its text.
  using Handler = std::function<async::Future<Value>(MethodCall call)>;

  MethodChannel(Messenger& messenger, std::string name);

  const std::string& name() const noexcept { return name_; }

  // Completes with the reply's value, or fails with PlatformError (the error reply; or
  // "missing-plugin" when nobody handles the channel; or "malformed-message").
  async::Future<Value> invokeMethod(std::string method, Value arguments = {}) const;

  // An empty handler removes it.
  void setMethodCallHandler(Handler handler) const;

 private:
  Messenger* messenger_;
  std::string name_;
};

}  // namespace jw::channels
