// The Windows client (WinHTTP) against a native cloud service that cmake/with-cloud-service
// started for this program: JW_CLOUD_TEST_PORT is its port, JW_CLOUD_TEST_AUTHORITY the
// authority its certificate chains to, JW_CLOUD_TEST_OTHER_AUTHORITY one it does not.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "platform/cloud/remote/remote_backend.h"

namespace jw::cloud::remote {
namespace {

using backend::Outcome;
using backend::Write;
using channels::Map;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

RemoteBackendOptions options(const std::string& authority) {
  RemoteBackendOptions options;
  options.endpoint.host = "localhost";
  options.endpoint.port =
      static_cast<std::uint16_t>(std::atoi(environment("JW_CLOUD_TEST_PORT").c_str()));
  options.endpoint.trustedAuthorities = authority;
  options.firstRetry = std::chrono::milliseconds(20);
  options.longestRetry = std::chrono::milliseconds(200);
  return options;
}

bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

template <typename T, typename Call>
Outcome<T> wait(Call call) {
  std::promise<Outcome<T>> promise;
  auto result = promise.get_future();
  call([&promise](Outcome<T> outcome) { promise.set_value(std::move(outcome)); });
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the service did not answer";
    return backend::CloudError("deadline-exceeded", "no answer");
  }
  return result.get();
}

class WindowsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(environment("JW_CLOUD_TEST_PORT").empty()) << "run through with-cloud-service";
  }
  std::unique_ptr<RemoteBackend> connected() {
    auto client = std::make_unique<RemoteBackend>(options(environment("JW_CLOUD_TEST_AUTHORITY")));
    EXPECT_TRUE(eventually([&] { return client->reachable(); }));
    return client;
  }
};

// Two machines of one user: an account made on one signs in on the other, whose live query
// hears the first one's commit; a query reads it back.
TEST_F(WindowsClientTest, TwoClientsOfOneUserSeeEachOthersWrites) {
  auto first = connected();
  auto second = connected();
  const auto email = "windows" + std::to_string(std::time(nullptr)) + "@example.com";
  const auto created =
      wait<backend::Session>([&](auto reply) { first->createUser(email, "correct horse", reply); });
  ASSERT_TRUE(created.ok()) << created.error().what();
  const auto signedIn =
      wait<backend::Session>([&](auto reply) { second->signIn(email, "correct horse", reply); });
  ASSERT_TRUE(signedIn.ok()) << signedIn.error().what();
  const std::string notes = "users/" + created.value().account.uid + "/notes";

  std::mutex mutex;
  std::condition_variable heard;
  std::vector<backend::DocumentChange> changes;
  second->watch(signedIn.value().token, notes, [&](std::vector<backend::DocumentChange> batch) {
    std::lock_guard lock(mutex);
    changes.insert(changes.end(), batch.begin(), batch.end());
    heard.notify_all();
  });
  // The watch is in place once a commit of the first client reaches it.
  const std::string body(200 * 1024, 'w');  // several WebSocket frames
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto committed = wait<backend::CommitResult>([&](auto reply) {
      first->commit(created.value().token,
                    backend::share({Write{Write::Kind::set, notes + "/n",
                                          Map{{"attempt", attempt}, {"body", body}}}}),
                    reply);
    });
    ASSERT_TRUE(committed.ok()) << committed.error().what();
    std::unique_lock lock(mutex);
    if (heard.wait_for(lock, std::chrono::milliseconds(100), [&] { return !changes.empty(); })) {
      break;
    }
  }
  {
    std::lock_guard lock(mutex);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().path, notes + "/n");
    ASSERT_TRUE(changes.back().data.has_value());
    EXPECT_EQ(changes.back().data->find("body")->asString(), body);
  }
  const auto read = wait<std::vector<backend::Document>>([&](auto reply) {
    second->runQuery(signedIn.value().token, backend::Query{notes, {}, std::nullopt}, reply);
  });
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.value().size(), 1u);
  EXPECT_EQ(read.value()[0].data.find("body")->asString(), body);
}

// A service whose certificate chains to no authority the client trusts is never reached, and
// nothing is sent to it.
TEST_F(WindowsClientTest, AServiceOfAnotherAuthorityIsNotTrusted) {
  RemoteBackend client(options(environment("JW_CLOUD_TEST_OTHER_AUTHORITY")));
  const auto outcome = wait<backend::Session>(
      [&](auto reply) { client.signIn("nobody@example.com", "whatever", reply); });
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().code(), "unavailable");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several attempts to connect
  EXPECT_FALSE(client.reachable());
}

// Closing a connected client returns at once, also while it waits for the service.
TEST_F(WindowsClientTest, ClosingAConnectedClientReturnsAtOnce) {
  for (int i = 0; i < 3; ++i) {
    auto client = connected();
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  }
}

}  // namespace
}  // namespace jw::cloud::remote
