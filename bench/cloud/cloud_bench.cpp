// Writes 10,000 note-sized documents (batched, and one by one) while one ordered listener
// follows them, opens a 10,000-document cache cold, sets one document of 80,000 fields, and
// signs in over a cache of 20,000 notes with a write pending. Reports writes per second,
// write-to-snapshot latency, the cold-open time and the sign-in times as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// The number of notes written by the batched, single-write and cold-open runs; BM_BatchedWrites
// waits for the listener to hold exactly this many.
constexpr int kDocuments = 10000;
// At this size, 10,000 notes make 20 commits.
constexpr int kBatchSize = 500;

// A scratch folder under the system temp directory, named with a random number and removed with
// everything in it when the object is destroyed.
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

// One note-shaped document: a 400-character body, three checklist entries of which only the first
// is done, two tags, the optional fields null, and created and updated at 1700000000 + i seconds,
// so each note has its own `updatedAt` for the ordered query.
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
  // The folders are declared before the backend and client that are built from their paths.
  // Members are destroyed in reverse order, so the folders are removed last.
  async::RunLoop loop;
  Folder backendFolder;
  Folder cacheFolder;
  // Shared so that BM_ColdOpen and BM_SignInOverLargeCache can build new clients over the same
  // backend.
  std::shared_ptr<backend::EmbeddedBackend> backend = std::make_shared<backend::EmbeddedBackend>(
      backend::EmbeddedBackendOptions{backendFolder.path(), 1000});
  // The cache sits in its own folder that outlives the client, so a replacement client opens the
  // same cache from disk.
  std::unique_ptr<sdk::Sdk> client = std::make_unique<sdk::Sdk>(backend, cacheFolder.path());
  std::string notes;
  // The listener callback writes these two fields, and the benchmarks' `runUntil` conditions poll
  // them.
  sdk::QuerySnapshot latest;
  std::size_t snapshots = 0;
  async::StreamSubscription subscription;

  Rig() {
    auto user = client->auth().createUser("bench@example.com", "secret1");
    loop.runUntil([&] { return user.isDone(); });
    notes = "users/" + user.value().uid + "/notes";
  }
  // The listener is cancelled before the client is destroyed, and the loop is then run until idle
  // so that queued work finishes before the members go.
  ~Rig() {
    subscription.cancel();
    client.reset();
    loop.runUntilIdle();
  }
  sdk::Query query() const { return sdk::Query{notes, {}, sdk::Query::Order{"updatedAt", true}}; }
  void follow() {
    // Every delivered snapshot replaces `latest` and bumps `snapshots`.
    subscription = client->database().listen(query()).listen([this](sdk::QuerySnapshot s) {
      latest = std::move(s);
      ++snapshots;
    });
    // Returns only after the first snapshot. A caller that sets `snapshots` to 0 beforehand, as
    // BM_ColdOpen does, therefore waits for the new listener's own first delivery.
    loop.runUntil([&] { return snapshots > 0; });
  }
  std::string path(int i) const { return notes + "/note-" + std::to_string(i); }
  // Notes 0 to count - 1, written in batches of kBatchSize.
  std::vector<async::Future<void>> writeNotes(int count) {
    std::vector<async::Future<void>> commits;
    // For a count of 1,250 this makes commits of 500, 500 and 250, because of the `std::min`
    // bound.
    for (int first = 0; first < count; first += kBatchSize) {
      std::vector<sdk::Write> writes;
      for (int i = first; i < std::min(first + kBatchSize, count); ++i) {
        writes.push_back(sdk::Write{sdk::Write::Kind::set, path(i), noteDocument(i)});
      }
      // Commits are started but not awaited here; the caller chooses when to wait.
      commits.push_back(client->database().commit(std::move(writes)));
    }
    return commits;
  }
  // Waits only for every future to be done, for up to five minutes; the futures' values are not
  // read here.
  void waitForAll(const std::vector<async::Future<void>>& commits) {
    loop.runUntil(
        [&] {
          return std::all_of(commits.begin(), commits.end(), [](auto& f) { return f.isDone(); });
        },
        std::chrono::minutes(5));
  }
};

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Reports the least and the median of `samples` (one per iteration) as <name>_min and
// <name>_median: on a shared machine the least is the one to compare, the median the typical.
void report(benchmark::State& state, const std::string& name, std::vector<double> samples) {
  // With no samples, as when the first iteration stopped with an error, no counters are set.
  if (samples.empty()) {
    return;
  }
  std::sort(samples.begin(), samples.end());
  state.counters[name + "_min"] = samples.front();
  // For an even count this takes the upper middle: of 12 samples it takes index 6, the seventh
  // smallest.
  state.counters[name + "_median"] = samples[samples.size() / 2];
}

// A new rig per iteration, so the backend and cache start empty each time.
void BM_BatchedWrites(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    rig.follow();
    const auto start = Clock::now();
    auto commits = rig.writeNotes(kDocuments);
    // `seen` is taken once the listener holds all documents, before waiting on the commits.
    // `local_writes_per_s` therefore does not include the commits' completion, which
    // `acked_writes_per_s` waits for.
    rig.loop.runUntil([&] { return rig.latest.docs.size() == kDocuments; },
                      std::chrono::minutes(5));
    const auto seen = Clock::now();
    rig.waitForAll(commits);
    const auto acknowledged = Clock::now();
    // For example, 10,000 documents seen after 2.5 s give 4,000 writes per second.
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
      // The condition below needs a snapshot newer than this count, so an earlier snapshot cannot
      // end the wait.
      const std::size_t before = rig.snapshots;
      writes.push_back(rig.client->database().set(rig.path(i), noteDocument(i)));
      rig.loop.runUntil(
          [&] {
            // After note i is written the listener holds i + 1 documents, so a size above i
            // includes it.
            return rig.snapshots > before && rig.latest.docs.size() > static_cast<std::size_t>(i);
          },
          std::chrono::minutes(1));
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - issued).count());
    }
    // Acknowledgements are waited for only after all writes are issued, for up to ten minutes.
    rig.loop.runUntil(
        [&] {
          return std::all_of(writes.begin(), writes.end(), [](auto& f) { return f.isDone(); });
        },
        std::chrono::minutes(10));
    const auto acknowledged = Clock::now();
    std::sort(latencies.begin(), latencies.end());
    state.counters["acked_writes_per_s"] = kDocuments / seconds(acknowledged - start);
    state.counters["snapshot_latency_p50_ms"] = latencies[latencies.size() / 2];
    // With 10,000 latencies the index is 9,900, the 9,901st smallest.
    state.counters["snapshot_latency_p99_ms"] = latencies[latencies.size() * 99 / 100];
  }
}

// The rig and its 10,000 notes are made once; each iteration replaces only the client, over the
// same cache folder.
void BM_ColdOpen(benchmark::State& state) {
  Rig rig;
  rig.waitForAll(rig.writeNotes(kDocuments));
  for (auto _ : state) {
    state.PauseTiming();
    rig.subscription.cancel();
    rig.client.reset();
    rig.loop.runUntilIdle();
    rig.client = std::make_unique<sdk::Sdk>(rig.backend, rig.cacheFolder.path());
    auto user = rig.client->auth().signIn("bench@example.com", "secret1");
    rig.loop.runUntil([&] { return user.isDone(); });
    // Sign-in above ran while the backend was reachable; from here, the timed `follow` has only
    // the cache to answer from.
    rig.backend->setReachable(false);  // the cache alone answers
    // Reset so that `follow` waits for the new client's first snapshot and not for a count left
    // over from before.
    rig.snapshots = 0;
    state.ResumeTiming();
    const auto start = Clock::now();
    rig.follow();
    // Only `follow` is timed by this counter. The `documents` counter shows how many notes the
    // cache returned.
    state.counters["cold_open_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.counters["documents"] = static_cast<double>(rig.latest.docs.size());
    // Made reachable again so the next iteration's sign-in reaches the backend.
    rig.backend->setReachable(true);
  }
}

// The largest document a user can write: 80,000 short fields, 869 KB encoded.
void BM_LargeDocumentSet(benchmark::State& state) {
  // With keys f1 to f79999 added below, the document has 80,000 fields, alternating false and
  // true.
  Map document{{"updatedAt", Timestamp{1700000000, 0}}};  // so that the ordered listener shows it
  for (int i = 1; i < 80000; ++i) {
    std::string key = std::to_string(i);
    key.insert(key.begin(), 'f');
    document.append(std::move(key), i % 2 == 0);
  }
  Rig rig;
  rig.follow();
  // Each iteration writes a new path, so once the listener has shown the latest write it holds
  // exactly `round` documents.
  int round = 0;
  std::vector<double> shown;
  std::vector<double> acknowledged;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto written = rig.client->database().set(rig.path(round++), document);
    rig.loop.runUntil([&] { return rig.latest.docs.size() == static_cast<std::size_t>(round); },
                      std::chrono::minutes(5));
    const auto seen = Clock::now();
    rig.loop.runUntil([&] { return written.isDone(); }, std::chrono::minutes(5));
    const auto done = Clock::now();
    // The manual time covers the whole round, up to the write being done, not just until the
    // listener shows it.
    state.SetIterationTime(seconds(done - start));
    shown.push_back(milliseconds(seen - start));
    acknowledged.push_back(milliseconds(done - start));
  }
  report(state, "snapshot_ms", std::move(shown));
  report(state, "acknowledged_ms", std::move(acknowledged));
}

// The start of a session: 20,000 notes in the cache and one write made offline before the
// restart. Times sign-in to the first snapshot of the notes and to the first one in which that
// write is acknowledged; first_snapshot_pending tells whether the first showed it pending.
void BM_SignInOverLargeCache(benchmark::State& state) {
  constexpr int kCachedNotes = 20000;
  Rig rig;
  rig.waitForAll(rig.writeNotes(kCachedNotes));
  int round = 0;
  std::vector<double> firstSnapshots;
  std::vector<double> acknowledgements;
  for (auto _ : state) {
    state.PauseTiming();
    rig.backend->setReachable(false);
    // Set while the backend is unreachable, so the write stays pending across the restart.
    // `path(round)` names a note already in the cache, which is replaced by one carrying the later
    // timestamp of note 20000.
    auto offline = rig.client->database().set(rig.path(round++), noteDocument(kCachedNotes));
    auto stored = rig.client->database().get(rig.query(), sdk::Source::cache);  // after the write
    rig.loop.runUntil([&] { return stored.isDone(); }, std::chrono::minutes(1));
    // The listener is cancelled before the client is dropped, so no callback runs into a destroyed
    // client.
    rig.subscription.cancel();
    rig.client.reset();
    rig.loop.runUntilIdle();
    // Reachable again before the new client starts, so the pending write can be sent once sign-in
    // is done.
    rig.backend->setReachable(true);
    rig.client = std::make_unique<sdk::Sdk>(rig.backend, rig.cacheFolder.path());
    rig.snapshots = 0;
    std::optional<Clock::time_point> firstSnapshot;
    std::optional<Clock::time_point> acknowledged;
    bool firstPending = false;
    state.ResumeTiming();
    const auto start = Clock::now();
    auto user = rig.client->auth().signIn("bench@example.com", "secret1");
    // The listener is attached only once sign-in completes, and the timing starts before sign-in,
    // so both measured spans include it.
    user.onComplete([&](const auto&) {
      rig.subscription = rig.client->database()
                             .listen(rig.query(), sdk::ListenOptions{true, {}})
                             .listen([&](sdk::QuerySnapshot s) {
                               // `firstSnapshot` and `acknowledged` are new each iteration, so
                               // only the first snapshot of this session is recorded here.
                               if (!firstSnapshot) {
                                 firstSnapshot = Clock::now();
                                 firstPending = s.hasPendingWrites;
                               }
                               // The first snapshot without pending writes; when the first
                               // snapshot already has none, both times are equal.
                               if (!acknowledged && !s.hasPendingWrites) {
                                 acknowledged = Clock::now();
                               }
                               rig.latest = std::move(s);
                             });
    });
    // A false return from `runUntil` means five minutes passed with no acknowledged snapshot. The
    // loop then stops, and the samples from earlier iterations are still reported below.
    if (!rig.loop.runUntil([&] { return acknowledged.has_value(); }, std::chrono::minutes(5))) {
      state.SkipWithError("no acknowledged snapshot");
      break;
    }
    // `acknowledged` being set means `firstSnapshot` was set in the same callback or an earlier
    // one.
    firstSnapshots.push_back(milliseconds(*firstSnapshot - start));
    acknowledgements.push_back(milliseconds(*acknowledged - start));
    state.counters["first_snapshot_pending"] = firstPending ? 1 : 0;
    state.counters["documents"] = static_cast<double>(rig.latest.docs.size());
  }
  report(state, "first_snapshot_ms", std::move(firstSnapshots));
  report(state, "acknowledged_ms", std::move(acknowledgements));
}

// The iteration counts are fixed, and each write benchmark runs once because every iteration
// builds a full rig of 10,000 notes.
BENCHMARK(BM_BatchedWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdOpen)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeDocumentSet)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignInOverLargeCache)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
