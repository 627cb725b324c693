/*
 * Builds the whole cloud stack in one process for a test. An embedded backend and SDK live in a
 * fresh temporary folder, an in-process messenger runs on the test's loop, and core, auth and
 * database plugins are registered on the messenger's native side, with the client's default app
 * bound to its app side. Test calls go through the client singletons, and wait drives each one to
 * completion by polling runUntil, which runs the loop until a condition holds or a real-time limit
 * passes. Teardown runs in reverse, draining the loop between steps, and finally deletes the
 * folder.
 */
#include "tests/support/cloud_harness.h"

#include <random>
#include <thread>

#include "platform/cloud/client/cloud_app.h"
#include "platform/cloud/plugins/auth_plugin.h"
#include "platform/cloud/plugins/core_plugin.h"
#include "platform/cloud/plugins/database_plugin.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/channels/in_process_messenger.h"

namespace jw::cloud::testing {

namespace {

// Keeps account creation and sign-in fast in tests; it goes into the backend options in the
// constructor.
constexpr int kTestPbkdf2Iterations = 1000;

// Repeats until create_directories reports that it made a new folder, so a name that already
// exists (false) is retried with fresh random numbers; a temp folder that cannot be used makes
// create_directories throw rather than loop.
std::filesystem::path freshFolder() {
  std::random_device random;
  for (;;) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("jotwell-cloud-test-" + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directories(folder)) {
      return folder;
    }
  }
}

CloudOptions testOptions() {
  return CloudOptions{"test-api-key", "1:000000000000:web:0000", "000000000000",
                      "jotwell-test", "jotwell-test.example",    "jotwell-test.example"};
}

// Gives the strings that CommittedWrite documents; set breaks out to the final return, which also
// catches any value outside the three cases.
std::string kindName(backend::Write::Kind kind) {
  switch (kind) {
    case backend::Write::Kind::update:
      return "update";
    case backend::Write::Kind::remove:
      return "delete";
    case backend::Write::Kind::set:
      break;
  }
  return "set";
}

}  // namespace

// Order matters: the SDK needs the backend, and the plugins need the SDK's auth and database and
// the messenger's native side. The app is bound to the app side only after the plugins are
// registered, so initializeApp's message finds them. reset first clears any default app left over
// from an earlier harness.
CloudHarness::CloudHarness(async::RunLoop& loop) : loop_(&loop), folder_(freshFolder()) {
  backend::EmbeddedBackendOptions options;
  options.folder = folder_ / "backend";
  options.pbkdf2Iterations = kTestPbkdf2Iterations;
  backend_ = std::make_shared<backend::EmbeddedBackend>(std::move(options));
  sdk_ = std::make_unique<sdk::Sdk>(backend_, folder_ / "cache");
  messenger_ = std::make_unique<channels::InProcessMessenger>(loop);
  core_ = plugins::registerCorePlugin(messenger_->nativeSide());
  auth_ = plugins::registerAuthPlugin(messenger_->nativeSide(), sdk_->auth());
  database_ = plugins::registerDatabasePlugin(messenger_->nativeSide(), sdk_->database());

  CloudApp::reset();
  CloudApp::useMessenger(messenger_->appSide());
  wait(CloudApp::initializeApp(testOptions()));
}

CloudHarness::~CloudHarness() {
  // Writes whose acknowledgement is on its way are let finish, so that no operation of the test
  // is left waiting for good (a reachable backend answers at once).
  if (backend_->reachable()) {
    // The whole wait is capped at five seconds, and each count query gets up to one second; the
    // loop ends once a count reads zero, a query times out, or the deadline passes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      auto count = sdk_->database().unacknowledgedWriteCount();
      if (!runUntil([&] { return count.isDone(); }, std::chrono::seconds(1)) ||
          count.value() == 0) {
        break;
      }
    }
  }
  // The app is reset first so client calls stop, and then the plugins are dropped before the SDK
  // they were registered with. Each runUntilIdle runs what the previous step queued before the
  // next piece is destroyed.
  CloudApp::reset();
  loop_->runUntilIdle();
  database_.reset();
  auth_.reset();
  core_.reset();
  loop_->runUntilIdle();
  sdk_.reset();
  backend_.reset();
  loop_->runUntilIdle();
  messenger_.reset();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(folder_, ignored);
}

// Runs the loop until the auth call completes, then returns its user or rethrows its failure.
User CloudHarness::createUser(std::string email, std::string password) {
  return wait(
      Auth::instance().createUserWithEmailAndPassword(std::move(email), std::move(password)));
}

User CloudHarness::signIn(std::string email, std::string password) {
  return wait(Auth::instance().signInWithEmailAndPassword(std::move(email), std::move(password)));
}

void CloudHarness::signOut() {
  wait(Auth::instance().signOut());
}

channels::Messenger& CloudHarness::appMessenger() {
  return messenger_->appSide();
}

void CloudHarness::setBackendReachable(bool reachable) {
  backend_->setReachable(reachable);
}

std::size_t CloudHarness::activeSnapshotListeners() {
  loop_->runUntilIdle();  // cancellations travel through the channels first
  return wait(sdk_->database().activeListenerCount());
}

// Keeps the backend's commit order and the order of writes within each commit, translating each
// kind through kindName.
std::vector<std::vector<CommittedWrite>> CloudHarness::commits() const {
  std::vector<std::vector<CommittedWrite>> result;
  for (const auto& record : backend_->commits()) {
    auto& writes = result.emplace_back();
    for (const auto& write : record) {
      writes.push_back(CommittedWrite{write.path, kindName(write.kind), write.fieldKeys});
    }
  }
  return result;
}

bool CloudHarness::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // Polls rather than blocks, so that it serves a loop with a virtual clock as well: the SDK's
  // and the backend's threads post their results to the loop in real time.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    loop_->runUntilIdle();
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    // A short sleep between polls lets other threads post their results without a busy spin.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace jw::cloud::testing
