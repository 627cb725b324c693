// The start of the application module on the headless engine, as the host starts it, with a
// cache of 10,000 notes and remembered credentials: from the module's entry (and the opening of
// the native side's backend and cache) to the first frame that shows the home screen with the
// cards of its pipeline board. The account uses the
// backend's own PBKDF2 cost, as a real one does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "models/note.h"
#include "platform/async/run_loop.h"
#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/os/preferences_store.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "screens/home_screen.h"
#include "services/credential_store.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/support/finder.h"
#include "tests/support/native_cloud.h"

extern "C" JwResult jw_app_main(const JwEngineApi* engine, JwAppCallbacks* callbacks);

namespace jotwell {
namespace {

using Clock = std::chrono::steady_clock;
using jw::ui::testing::Finder;

constexpr int kNotes = 10'000;
constexpr const char* kEmail = "ada@example.com";
constexpr const char* kPassword = "correct horse";

// Every hundredth note is on the pipeline board, the tab the home screen opens on.
constexpr int kEveryOnBoard = 100;

// A profile of the run's own (preferences and remembered credentials) holding the native side's
// folder: an account with 10,000 notes in the backend and in the cache, its credentials saved.
struct Profile : jw::os::testing::ProtectorFixture {
  Profile() {
    char pattern[] = "/tmp/jw-start-bench-XXXXXX";
    path = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    jw::os::PreferencesStore::resetInstance();
    jw::async::RunLoop loop;
    auto backend = std::make_shared<jw::cloud::backend::EmbeddedBackend>(
        jw::cloud::backend::EmbeddedBackendOptions{path / "backend"});
    auto sdk = std::make_unique<jw::cloud::sdk::Sdk>(backend, path / "cache");
    auto user = sdk->auth().createUser(kEmail, kPassword);
    loop.runUntil([&] { return user.isDone(); });
    const std::string notes = "users/" + user.value().uid + "/notes";
    std::vector<jw::async::Future<void>> commits;
    std::vector<jw::cloud::sdk::Write> writes;
    for (int i = 0; i < kNotes; ++i) {
      const auto at = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000 + i * 1'000'000LL);
      const Note note(Note::Fields{
          .id = "note-" + std::to_string(i),
          .title = "Note number " + std::to_string(i),
          .body = std::string(300, 'b'),
          .tags = {"work"},
          .pinned = i % 8 == 0,
          .pipelineAddedAt = i % kEveryOnBoard == 0 ? std::optional<DateTime>(at) : std::nullopt,
          .pipelineStage = i % kEveryOnBoard == 0
                               ? std::optional<PipelineStage>(PipelineStage::ideas)
                               : std::nullopt,
          .createdAt = at,
          .updatedAt = at});
      writes.push_back(jw::cloud::sdk::Write{jw::cloud::sdk::Write::Kind::set,
                                             notes + "/" + note.id(), note.toFirestore()});
      if (writes.size() == 500) {
        commits.push_back(sdk->database().commit(std::move(writes)));
        writes.clear();
      }
    }
    loop.runUntil(
        [&] {
          return std::all_of(commits.begin(), commits.end(), [](auto& f) { return f.isDone(); });
        },
        std::chrono::minutes(5));
    for (auto& commit : commits) {
      commit.value();  // rethrows a failed write: the run would measure an empty list
    }
    auto saved = CredentialStore::save(kEmail, kPassword);
    loop.runUntil([&] { return saved.isDone(); });
    sdk.reset();
    loop.runUntilIdle();
  }
  ~Profile() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

jw::engine::HeadlessOptions window() {
  jw::engine::HeadlessOptions options;
  options.dataFolder = JW_SCREEN_DATA_DIR;
  return options;
}

void report(benchmark::State& state, const std::string& name, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  state.counters[name + "_min"] = samples.front();
  state.counters[name + "_median"] = samples[samples.size() / 2];
}

void BM_StartToHomeScreen(benchmark::State& state) {
  const Profile profile;
  std::vector<double> samples;
  for (auto _ : state) {
    jw::os::PreferencesStore::resetInstance();
    jw::engine::HeadlessEngine engine{window()};
    const auto start = Clock::now();
    engine.runApp(&jw_app_main);
    auto native = std::make_unique<jw::cloud::testing::NativeCloud>(
        engine, profile.path, jw::cloud::backend::kDefaultPbkdf2Iterations);
    const auto deadline = start + std::chrono::seconds(30);
    // Until a frame has been drawn in which the home screen shows the board's cards.
    bool home = false;
    while (!home && Clock::now() < deadline) {
      engine.runLoop().runUntilIdle();
      const bool drawn = engine.pumpFrame();
      home = drawn && jw::ui::testing::runningAppShows(Finder::type<HomeScreen>()) &&
             jw::ui::testing::runningAppShows(Finder::textContaining("Note number"));
      if (!drawn) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    const auto shown = Clock::now();
    if (!home) {
      state.SkipWithError("the home screen with the notes did not show");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    samples.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
    engine.stopApp();
    native.reset();
  }
  if (!samples.empty()) {
    report(state, "start_ms", std::move(samples));
  }
}
BENCHMARK(BM_StartToHomeScreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jotwell

BENCHMARK_MAIN();
