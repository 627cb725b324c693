#pragma once

#include <memory>

#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/channels/event_channel.h"
#include "platform/engine/channels/messenger.h"
#include "platform/engine/channels/method_channel.h"

namespace jw::cloud::plugins {

// Answers the authentication client: sign in, create an account, sign out, and the sign-in state
// stream, by calling the SDK's authentication client. Stops answering (and ends its streams)
// when destroyed; the SDK must outlive it.
class AuthPlugin {
 public:
  AuthPlugin(channels::Messenger& messenger, sdk::Auth& auth);
  ~AuthPlugin();
  AuthPlugin(const AuthPlugin&) = delete;
  AuthPlugin& operator=(const AuthPlugin&) = delete;

 private:
  channels::MethodChannel methods_;
  channels::EventChannel state_;
};

std::unique_ptr<AuthPlugin> registerAuthPlugin(channels::Messenger& messenger, sdk::Auth& auth);

}  // namespace jw::cloud::plugins
