/*
 * Registers a plugin that answers method calls on the "jotwell/protected_storage" channel by
 * reading, writing and removing named texts in a protected store file in the user data folder. The
 * registration function builds a Plugin and hands it to the registrar's engine-end callback, which
 * deletes it. Members are built in declaration order, so the messenger exists before the channel
 * is given it. Each call goes through call(), which dispatches on the method name. Exceptions
 * other than PlatformError come back to the caller as a "failed" PlatformError.
 */
#include "platform/protected_storage_plugin/protected_storage_plugin.h"

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/engine/channels/method_channel.h"
#include "platform/engine/channels/platform_error.h"
#include "platform/engine/win32/client/plugin_loop.h"
#include "platform/engine/win32/client/plugin_messenger.h"
#include "platform/os/protected_store.h"
#include "platform/os/user_data_folder.h"

namespace {

using jw::channels::Map;
using jw::channels::MethodCall;
using jw::channels::PlatformError;
using jw::channels::Value;

constexpr const char* kChannel = "jotwell/protected_storage";

// Returns a reference into `arguments`, so the result is valid only while the call's arguments
// live. Non-map arguments, a missing name and a non-string value all throw "invalid-argument".
const std::string& textArgument(const Value& arguments, const char* name) {
  if (arguments.isMap()) {
    if (const Value* found = arguments.asMap().find(name); found != nullptr && found->isString()) {
      return found->asString();
    }
  }
  throw PlatformError("invalid-argument", std::string("missing text argument: ") + name);
}

// A "read" of an absent key answers null rather than an error. An unknown method name throws
// kNotImplemented with the name as its message.
Value call(const jw::os::ProtectedStore& store, const MethodCall& call) {
  if (call.method == "read") {
    const std::optional<std::string> value = store.read(textArgument(call.arguments, "key"));
    return value ? Value(*value) : Value(nullptr);
  }
  if (call.method == "write") {
    store.write(textArgument(call.arguments, "key"), textArgument(call.arguments, "value"));
    return nullptr;
  }
  if (call.method == "delete") {
    store.remove(textArgument(call.arguments, "key"));
    return nullptr;
  }
  throw PlatformError(jw::channels::kNotImplemented, call.method);
}

// The plugin while the engine runs.
struct Plugin {
  explicit Plugin(JwPluginRegistrar& registrar)
      : loop(registrar),
        messenger(registrar),
        channel(messenger, kChannel),
        store(jw::os::userDataFolder() / "protected_storage.dat", jw::os::dataProtector()) {
    channel.setMethodCallHandler([this](MethodCall request) -> jw::async::Future<Value> {
      try {
        return jw::async::readyFuture(call(store, request));
      } catch (const PlatformError&) {
        throw;
      } catch (const std::exception& failure) {
        throw PlatformError("failed", failure.what());
      }
    });
  }
  // Clears the handler before any member is destroyed, so the lambda holding `this` cannot run
  // against a store or channel that is already gone.
  ~Plugin() { channel.setMethodCallHandler({}); }

  // This library's code finds it as the current loop.
  jw::engine::win32::PluginLoop loop;
  jw::engine::win32::PluginMessenger messenger;
  jw::channels::MethodChannel channel;
  jw::os::ProtectedStore store;
};

}  // namespace

extern "C" void ProtectedStoragePluginRegisterWithRegistrar(JwPluginRegistrar* registrar) {
  if (registrar == nullptr) {
    return;
  }
  try {
    // If construction throws, nothing is handed over. After release() the registrar's callback
    // owns the Plugin and deletes it when the engine ends.
    auto plugin = std::make_unique<Plugin>(*registrar);
    registrar->on_engine_end(
        registrar->host, [](void* ended) { delete static_cast<Plugin*>(ended); }, plugin.release());
  } catch (...) {
    // Nothing registered: calls on the channel go unanswered ("not handled").
  }
}
