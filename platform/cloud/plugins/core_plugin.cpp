/*
 * Answers "initializeApp" on the core channel by checking that the options map holds the six
 * required keys as text. Nothing else is done with the options, and the reply is null.
 */
#include "platform/cloud/plugins/core_plugin.h"

#include "platform/cloud/plugins/wire.h"

namespace jw::cloud::plugins {

namespace {

channels::Value initializeApp(const channels::Value& arguments) {
  const auto& options = wire::mapArgument(arguments, "options");
  for (const char* key :
       {"apiKey", "appId", "messagingSenderId", "projectId", "authDomain", "storageBucket"}) {
    // textField throws PlatformError("invalid-argument") naming the first missing or non-text key;
    // the value itself is discarded.
    wire::textField(options, key);
  }
  return nullptr;
}

}  // namespace

CorePlugin::CorePlugin(channels::Messenger& messenger) : channel_(messenger, wire::kCoreChannel) {
  channel_.setMethodCallHandler([](channels::MethodCall call) -> async::Future<channels::Value> {
    // Any other method is refused synchronously with kNotImplemented.
    if (call.method != "initializeApp") {
      throw channels::PlatformError(channels::kNotImplemented, call.method);
    }
    // The check runs before the future is made, so a bad argument throws from the handler instead
    // of failing the future.
    return async::readyFuture(initializeApp(call.arguments));
  });
}

CorePlugin::~CorePlugin() {
  channel_.setMethodCallHandler({});
}

std::unique_ptr<CorePlugin> registerCorePlugin(channels::Messenger& messenger) {
  return std::make_unique<CorePlugin>(messenger);
}

}  // namespace jw::cloud::plugins
