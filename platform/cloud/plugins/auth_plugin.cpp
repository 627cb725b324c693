/*
 * Bridges the authentication channels to the SDK. Method calls go through handle, a coroutine
 * whose result wire::answer turns into a reply, failures included. Each listen on the state
 * channel subscribes anew to the SDK's sign-in state. It then forwards users, failures and the end
 * of the stream to that listener's sink. Both handlers capture the SDK by raw pointer, and the
 * destructor clears them.
 */
#include "platform/cloud/plugins/auth_plugin.h"

#include "platform/cloud/plugins/wire.h"

namespace jw::cloud::plugins {

namespace {

using channels::MethodCall;
using channels::Value;

async::Future<Value> handle(sdk::Auth* auth, MethodCall call) {
  if (call.method == "signIn" || call.method == "createUser") {
    const auto& arguments = wire::mapArgument(call.arguments);
    std::string email = wire::textField(arguments, "email");
    std::string password = wire::textField(arguments, "password");
    // Both branches give the same future type, and email and password move into whichever call is
    // made.
    auto signedIn = call.method == "signIn"
                        ? auth->signIn(std::move(email), std::move(password))
                        : auth->createUser(std::move(email), std::move(password));
    const sdk::User user = co_await std::move(signedIn);
    co_return wire::userValue(user);
  }
  if (call.method == "signOut") {
    auto signedOut = auth->signOut();
    co_await std::move(signedOut);
    co_return nullptr;
  }
  // Reached for any other method name; replyError passes a PlatformError on with its code
  // unchanged.
  throw channels::PlatformError(channels::kNotImplemented, call.method);
}

}  // namespace

AuthPlugin::AuthPlugin(channels::Messenger& messenger, sdk::Auth& auth)
    : methods_(messenger, wire::kAuthChannel), state_(messenger, wire::kAuthStateChannel) {
  methods_.setMethodCallHandler(
      [auth = &auth](MethodCall call) { return wire::answer(handle(auth, std::move(call))); });
  // The three callbacks share the sink, and a signed-out state arrives as null.
  state_.setListenHandler([auth = &auth](Value, std::shared_ptr<channels::EventSink> sink) {
    auto subscription = auth->authStateChanges().listen(
        [sink](const std::optional<sdk::User>& user) { sink->success(wire::userValue(user)); },
        [sink](std::exception_ptr failure) { sink->error(wire::replyError(failure)); },
        [sink] { sink->endOfStream(); });
    // Cancelling the subscription when the listener goes away stops the forwarding.
    return [subscription]() mutable { subscription.cancel(); };
  });
}

AuthPlugin::~AuthPlugin() {
  // Clearing both handlers means no later message can reach the auth pointer they captured.
  methods_.setMethodCallHandler({});
  state_.setListenHandler({});
}

std::unique_ptr<AuthPlugin> registerAuthPlugin(channels::Messenger& messenger, sdk::Auth& auth) {
  return std::make_unique<AuthPlugin>(messenger, auth);
}

}  // namespace jw::cloud::plugins
