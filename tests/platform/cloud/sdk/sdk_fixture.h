#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/sdk/sdk.h"
#include "tests/platform/cloud/backend/temp_folder.h"

namespace jw::cloud::sdk::testing {

// Every snapshot and the error a live query delivered.
struct Recorder {
  ~Recorder() { subscription.cancel(); }
  std::vector<QuerySnapshot> snapshots;
  std::exception_ptr error;
  bool done = false;
  async::StreamSubscription subscription;

  std::vector<std::string> lastIds() const;
  const DocumentSnapshot* lastDoc(const std::string& id) const;
};

// An SDK over an embedded backend, each in a fresh folder, on a real-time run loop.
class SdkTest : public ::testing::Test {
 protected:
  SdkTest();
  ~SdkTest() override;

  void restartSdk();
  std::unique_ptr<Sdk> makeSdk(const std::filesystem::path& cacheFolder);

  // Runs the loop until `done` holds; fails the test after 10 seconds.
  void runUntil(const std::function<bool()>& done);
  template <typename T>
  auto await(async::Future<T> future) {
    future.onComplete([](const auto&) {});
    runUntil([&] { return future.isDone(); });
    loop_.runUntilIdle();
    return future.value();
  }
  // The failure's code, or "ok".
  template <typename T>
  std::string codeOf(async::Future<T> future) {
    future.onComplete([](const auto&) {});
    runUntil([&] { return future.isDone(); });
    loop_.runUntilIdle();
    try {
      future.value();
      return "ok";
    } catch (const CloudError& error) {
      return error.code();
    }
  }

  User signUp(const std::string& email = "ada@example.com", Sdk* sdk = nullptr);
  std::unique_ptr<Recorder> follow(Query query, ListenOptions options = {}, Sdk* sdk = nullptr);
  // Waits until the recorder has seen `count` snapshots (or an error).
  void waitForSnapshots(const Recorder& recorder, std::size_t count);
  std::string notes() const { return "users/" + uid_ + "/notes"; }

  async::RunLoop loop_;
  jw::cloud::testing::TempFolder backendFolder_;
  jw::cloud::testing::TempFolder cacheFolder_;
  std::shared_ptr<backend::EmbeddedBackend> backend_;
  std::unique_ptr<Sdk> sdk_;
  std::string uid_;
};

}  // namespace jw::cloud::sdk::testing
