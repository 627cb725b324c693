/*
 * Attaches the SDK, an embedded backend and the three plugins to a headless engine's native
 * messenger, for tests that run a whole application. Unlike CloudHarness, it neither creates nor
 * removes the folder and does not touch the default app. Destruction drains the engine's loop
 * before the plugins go, again before the SDK and backend go, and once more at the end.
 */
#include "tests/support/native_cloud.h"

#include "platform/async/run_loop.h"
#include "platform/cloud/plugins/auth_plugin.h"
#include "platform/cloud/plugins/core_plugin.h"
#include "platform/cloud/plugins/database_plugin.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/headless/headless_engine.h"

namespace jw::cloud::testing {

NativeCloud::NativeCloud(engine::HeadlessEngine& engine, const std::filesystem::path& folder,
                         int pbkdf2Iterations)
    : loop_(engine.runLoop()) {
  channels::Messenger& native = engine.nativeMessenger();
  backend::EmbeddedBackendOptions options;
  options.folder = folder / "backend";
  options.pbkdf2Iterations = pbkdf2Iterations;
  backend_ = std::make_shared<backend::EmbeddedBackend>(std::move(options));
  sdk_ = std::make_unique<sdk::Sdk>(backend_, folder / "cache");
  // Registered after the SDK exists, because the auth and database plugins take its auth and
  // database.
  core_ = plugins::registerCorePlugin(native);
  auth_ = plugins::registerAuthPlugin(native, sdk_->auth());
  database_ = plugins::registerDatabasePlugin(native, sdk_->database());
}

NativeCloud::~NativeCloud() {
  loop_.runUntilIdle();
  database_.reset();
  auth_.reset();
  core_.reset();
  loop_.runUntilIdle();
  sdk_.reset();
  backend_.reset();
  loop_.runUntilIdle();
}

}  // namespace jw::cloud::testing
