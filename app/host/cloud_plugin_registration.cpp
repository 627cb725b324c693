#include "cloud_plugin_registration.h"

#include <memory>
#include <utility>

#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/plugins/auth_plugin.h"
#include "platform/cloud/plugins/core_plugin.h"
#include "platform/cloud/plugins/database_plugin.h"
#include "platform/cloud/remote/configured_backend.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/win32/client/plugin_loop.h"
#include "platform/engine/win32/client/plugin_messenger.h"

namespace {

using jw::engine::win32::PluginLoop;
using jw::engine::win32::PluginMessenger;
namespace backend = jw::cloud::backend;
namespace plugins = jw::cloud::plugins;
namespace sdk = jw::cloud::sdk;

// The SDK the plugins share, on the window thread's loop, over the backend the build's cloud
// options choose.
struct CloudStack {
  explicit CloudStack(JwPluginRegistrar& registrar) : loop(registrar) {
    cloud = std::make_unique<sdk::Sdk>(jw::cloud::remote::makeBuildBackend(),
                                       backend::EmbeddedBackend::defaultFolder() / "cache");
  }

  // First: the SDK delivers its results on it until it is gone.
  PluginLoop loop;
  std::unique_ptr<sdk::Sdk> cloud;
};

std::shared_ptr<CloudStack> sharedStack(JwPluginRegistrar& registrar) {
  static std::weak_ptr<CloudStack> current;
  std::shared_ptr<CloudStack> stack = current.lock();
  if (!stack) {
    stack = std::make_shared<CloudStack>(registrar);
    current = stack;
  }
  return stack;
}

// One plugin and what it stands on, released as the engine ends: the plugin first.
template <class Plugin>
struct Registration {
  Registration(JwPluginRegistrar& registrar, std::shared_ptr<CloudStack> shared)
      : stack(std::move(shared)), messenger(registrar) {}

  std::shared_ptr<CloudStack> stack;
  PluginMessenger messenger;
  std::unique_ptr<Plugin> plugin;
};

template <class Plugin, class Make>
void registerPlugin(JwPluginRegistrar* registrar, Make make) {
  if (registrar == nullptr) {
    return;
  }
  try {
    auto registration = std::make_unique<Registration<Plugin>>(*registrar, sharedStack(*registrar));
    registration->plugin = make(registration->messenger, *registration->stack->cloud);
    registrar->on_engine_end(
        registrar->host, [](void* ended) { delete static_cast<Registration<Plugin>*>(ended); },
        registration.release());
  } catch (...) {
    // Nothing registered; the application hears "not handled" on this plugin's channels.
  }
}

}  // namespace

void CloudDatabasePluginRegisterWithRegistrar(JwPluginRegistrar* registrar) {
  registerPlugin<plugins::DatabasePlugin>(
      registrar, [](PluginMessenger& messenger, sdk::Sdk& cloud) {
        return plugins::registerDatabasePlugin(messenger, cloud.database());
      });
}

void CloudAuthPluginRegisterWithRegistrar(JwPluginRegistrar* registrar) {
  registerPlugin<plugins::AuthPlugin>(registrar, [](PluginMessenger& messenger, sdk::Sdk& cloud) {
    return plugins::registerAuthPlugin(messenger, cloud.auth());
  });
}

void CloudCorePluginRegisterWithRegistrar(JwPluginRegistrar* registrar) {
  registerPlugin<plugins::CorePlugin>(registrar, [](PluginMessenger& messenger, sdk::Sdk&) {
    return plugins::registerCorePlugin(messenger);
  });
}
