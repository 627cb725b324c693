// Writes 10,000 note-sized documents (batched, and one by one) while one ordered listener
// follows them, and opens a 10,000-document cache cold. Reports writes per second,
// write-to-snapshot latency and the cold-open time as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "platform/async/run_loop.h"
#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/sdk/sdk.h"

namespace {

using namespace jw;
using namespace jw::cloud;
using channels::List;
using channels::Map;
using channels::Timestamp;
using Clock = std::chrono::steady_clock;

constexpr int kDocuments = 10000;
constexpr int kBatchSize = 500;

class Folder {
 public:
  Folder()
      : path_(std::filesystem::temp_directory_path() /
              ("jw-cloud-bench-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

Map noteDocument(int i) {
  const Timestamp at{1700000000 + i, 0};
  List items;
  for (int k = 0; k < 3; ++k) {
    items.push_back(Map{{"id", "item-" + std::to_string(k)},
                        {"text", "Checklist entry number " + std::to_string(k)},
                        {"done", k == 0}});
  }
  return Map{{"title", "Note number " + std::to_string(i)},
             {"body", std::string(400, 'b')},
             {"type", "checklist"},
             {"items", items},
             {"tags", List{channels::Value("work"), channels::Value("ideas")}},
             {"folderId", nullptr},
             {"reminderAt", nullptr},
             {"pinned", false},
             {"pipelineAddedAt", nullptr},
             {"pipelineStage", nullptr},
             {"createdAt", at},
             {"updatedAt", at}};
}

// One RunLoop, backend and SDK with a signed-in user and a listener on the notes, newest first.
struct Rig {
  async::RunLoop loop;
  Folder backendFolder;
  Folder cacheFolder;
  std::shared_ptr<backend::EmbeddedBackend> backend = std::make_shared<backend::EmbeddedBackend>(
      backend::EmbeddedBackendOptions{backendFolder.path(), 1000});
  std::unique_ptr<sdk::Sdk> client = std::make_unique<sdk::Sdk>(backend, cacheFolder.path());
  std::string notes;
  sdk::QuerySnapshot latest;
  std::size_t snapshots = 0;
  async::StreamSubscription subscription;

  Rig() {
    auto user = client->auth().createUser("bench@example.com", "secret1");
    loop.runUntil([&] { return user.isDone(); });
    notes = "users/" + user.value().uid + "/notes";
  }
  ~Rig() {
    subscription.cancel();
    client.reset();
    loop.runUntilIdle();
  }
  sdk::Query query() const { return sdk::Query{notes, {}, sdk::Query::Order{"updatedAt", true}}; }
  void follow() {
    subscription = client->database().listen(query()).listen([this](sdk::QuerySnapshot s) {
      latest = std::move(s);
      ++snapshots;
    });
    loop.runUntil([&] { return snapshots > 0; });
  }
  std::string path(int i) const { return notes + "/note-" + std::to_string(i); }
};

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_BatchedWrites(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    rig.follow();
    const auto start = Clock::now();
    std::vector<async::Future<void>> commits;
    for (int first = 0; first < kDocuments; first += kBatchSize) {
      std::vector<sdk::Write> writes;
      for (int i = first; i < first + kBatchSize; ++i) {
        writes.push_back(sdk::Write{sdk::Write::Kind::set, rig.path(i), noteDocument(i)});
      }
      commits.push_back(rig.client->database().commit(std::move(writes)));
    }
    rig.loop.runUntil([&] { return rig.latest.docs.size() == kDocuments; },
                      std::chrono::minutes(5));
    const auto seen = Clock::now();
    rig.loop.runUntil(
        [&] {
          return std::all_of(commits.begin(), commits.end(), [](auto& f) { return f.isDone(); });
        },
        std::chrono::minutes(5));
    const auto acknowledged = Clock::now();
    state.counters["local_writes_per_s"] = kDocuments / seconds(seen - start);
    state.counters["acked_writes_per_s"] = kDocuments / seconds(acknowledged - start);
  }
}

void BM_SingleWrites(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    rig.follow();
    std::vector<double> latencies;
    latencies.reserve(kDocuments);
    std::vector<async::Future<void>> writes;
    const auto start = Clock::now();
    for (int i = 0; i < kDocuments; ++i) {
      const auto issued = Clock::now();
      const std::size_t before = rig.snapshots;
      writes.push_back(rig.client->database().set(rig.path(i), noteDocument(i)));
      rig.loop.runUntil(
          [&] {
            return rig.snapshots > before && rig.latest.docs.size() > static_cast<std::size_t>(i);
          },
          std::chrono::minutes(1));
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - issued).count());
    }
    rig.loop.runUntil(
        [&] {
          return std::all_of(writes.begin(), writes.end(), [](auto& f) { return f.isDone(); });
        },
        std::chrono::minutes(10));
    const auto acknowledged = Clock::now();
    std::sort(latencies.begin(), latencies.end());
    state.counters["acked_writes_per_s"] = kDocuments / seconds(acknowledged - start);
    state.counters["snapshot_latency_p50_ms"] = latencies[latencies.size() / 2];
    state.counters["snapshot_latency_p99_ms"] = latencies[latencies.size() * 99 / 100];
  }
}

void BM_ColdOpen(benchmark::State& state) {
  Rig rig;
  std::vector<async::Future<void>> commits;
  for (int first = 0; first < kDocuments; first += kBatchSize) {
    std::vector<sdk::Write> writes;
    for (int i = first; i < first + kBatchSize; ++i) {
      writes.push_back(sdk::Write{sdk::Write::Kind::set, rig.path(i), noteDocument(i)});
    }
    commits.push_back(rig.client->database().commit(std::move(writes)));
  }
  rig.loop.runUntil(
      [&] {
        return std::all_of(commits.begin(), commits.end(), [](auto& f) { return f.isDone(); });
      },
      std::chrono::minutes(5));
  for (auto _ : state) {
    state.PauseTiming();
    rig.subscription.cancel();
    rig.client.reset();
    rig.loop.runUntilIdle();
    rig.client = std::make_unique<sdk::Sdk>(rig.backend, rig.cacheFolder.path());
    auto user = rig.client->auth().signIn("bench@example.com", "secret1");
    rig.loop.runUntil([&] { return user.isDone(); });
    rig.backend->setReachable(false);  // the cache alone answers
    rig.snapshots = 0;
    state.ResumeTiming();
    const auto start = Clock::now();
    rig.follow();
    state.counters["cold_open_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.counters["documents"] = static_cast<double>(rig.latest.docs.size());
    rig.backend->setReachable(true);
  }
}

BENCHMARK(BM_BatchedWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
