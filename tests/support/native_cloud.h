#pragma once

#include <filesystem>
#include <memory>

#include "platform/cloud/backend/embedded_backend.h"

namespace jw::async {
class RunLoop;
}
namespace jw::engine {
class HeadlessEngine;
}
namespace jw::cloud::sdk {
class Sdk;
}
namespace jw::cloud::plugins {
class AuthPlugin;
class CorePlugin;
class DatabasePlugin;
}  // namespace jw::cloud::plugins

namespace jw::cloud::testing {

// The native side of a host: the SDK over an embedded backend in `folder`/backend with its cache
// in `folder`/cache, and the three plugins answering on the engine's native side. Made before
// the engine's loop first runs, so that the start's first message finds them; taken down after
// the application stopped.
class NativeCloud {
 public:
  // A low PBKDF2 iteration count for the accounts a test creates.
  static constexpr int kTestPbkdf2Iterations = 1000;

  NativeCloud(engine::HeadlessEngine& engine, const std::filesystem::path& folder,
              int pbkdf2Iterations = kTestPbkdf2Iterations);
  ~NativeCloud();
  NativeCloud(const NativeCloud&) = delete;
  NativeCloud& operator=(const NativeCloud&) = delete;

 private:
  async::RunLoop& loop_;
  std::shared_ptr<backend::EmbeddedBackend> backend_;
  std::unique_ptr<sdk::Sdk> sdk_;
  std::unique_ptr<plugins::CorePlugin> core_;
  std::unique_ptr<plugins::AuthPlugin> auth_;
  std::unique_ptr<plugins::DatabasePlugin> database_;
};

}  // namespace jw::cloud::testing
