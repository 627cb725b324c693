/*
 * Implements the SdkTest helpers. Each test gets an embedded backend and an SDK on fresh temporary
 * folders, and the helpers run the real-time loop until a future or stream has delivered. Recorder
 * collects what a live query delivers, and lastIds and lastDoc read only its latest snapshot.
 */
#include "tests/platform/cloud/sdk/sdk_fixture.h"

namespace jw::cloud::sdk::testing {

std::vector<std::string> Recorder::lastIds() const {
  std::vector<std::string> ids;
  if (!snapshots.empty()) {
    for (const auto& doc : snapshots.back().docs) {
      ids.push_back(doc.id());
    }
  }
  return ids;
}

const DocumentSnapshot* Recorder::lastDoc(const std::string& id) const {
  if (snapshots.empty()) {
    return nullptr;
  }
  for (const auto& doc : snapshots.back().docs) {
    if (doc.id() == id) {
      return &doc;
    }
  }
  return nullptr;
}

// backend_ must be built before sdk_, because makeSdk hands backend_ to the SDK.
SdkTest::SdkTest()
    : backend_(std::make_shared<backend::EmbeddedBackend>(
          backend::EmbeddedBackendOptions{backendFolder_.path(), 10})),
      sdk_(makeSdk(cacheFolder_.path())) {}

// The SDK goes first, and the loop is drained so work it queued finishes before the loop and
// backend are destroyed.
SdkTest::~SdkTest() {
  sdk_.reset();
  loop_.runUntilIdle();
}

std::unique_ptr<Sdk> SdkTest::makeSdk(const std::filesystem::path& cacheFolder) {
  return std::make_unique<Sdk>(backend_, cacheFolder);
}

// Reopens over the same cache folder, so the cached data and pending writes carry over.
void SdkTest::restartSdk() {
  sdk_.reset();
  loop_.runUntilIdle();
  sdk_ = makeSdk(cacheFolder_.path());
}

void SdkTest::runUntil(const std::function<bool()>& done) {
  ASSERT_TRUE(loop_.runUntil(done, std::chrono::seconds(10))) << "timed out";
}

// Tries to create the user with a fixed password. If that fails, as it does when the email is
// taken, it signs in with the same password. Either way uid_ becomes the user's uid.
User SdkTest::signUp(const std::string& email, Sdk* sdk) {
  Sdk& target = sdk != nullptr ? *sdk : *sdk_;
  auto created = target.auth().createUser(email, "secret1");
  created.onComplete([](const auto&) {});
  runUntil([&] { return created.isDone(); });
  if (created.hasError()) {
    auto signedIn = target.auth().signIn(email, "secret1");
    const User user = await(signedIn);
    uid_ = user.uid;
    return user;
  }
  uid_ = created.value().uid;
  return created.value();
}

std::unique_ptr<Recorder> SdkTest::follow(Query query, ListenOptions options, Sdk* sdk) {
  auto recorder = std::make_unique<Recorder>();
  // The callbacks hold a raw pointer; they stay valid because Recorder's destructor cancels the
  // subscription.
  Recorder* raw = recorder.get();
  Sdk& target = sdk != nullptr ? *sdk : *sdk_;
  recorder->subscription =
      target.database()
          .listen(std::move(query), options)
          .listen([raw](QuerySnapshot snapshot) { raw->snapshots.push_back(std::move(snapshot)); },
                  [raw](std::exception_ptr error) { raw->error = error; },
                  [raw] { raw->done = true; });
  return recorder;
}

void SdkTest::waitForSnapshots(const Recorder& recorder, std::size_t count) {
  // Stops early on an error so a failed listen does not wait out the timeout, then drains any
  // deliveries still queued.
  runUntil([&] { return recorder.snapshots.size() >= count || recorder.error; });
  loop_.runUntilIdle();
}

}  // namespace jw::cloud::sdk::testing
