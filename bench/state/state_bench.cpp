// The notes list's recomputation over 10,000 notes held by the in-process cloud stack: after a
// change of the search text (a query that matches few), and after a snapshot in which one note
// changed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/state/root_scope.h"
#include "providers/notes_provider.h"
#include "providers/settings_provider.h"
#include "tests/support/cloud_harness.h"

namespace jotwell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNotes = 10'000;
constexpr const char* kWords[] = {"meeting", "project", "Plan",  "review", "budget", "Call",
                                  "notes",   "draft",   "ideas", "Weekly", "garden", "travel",
                                  "report",  "design",  "list",  "update", "Team",   "client",
                                  "email",   "book",    "bread", "milk",   "coffee", "music"};

std::string words(std::mt19937& random, std::size_t characters) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string text;
  while (text.size() < characters) {
    text += text.empty() ? "" : " ";
    text += kWords[pick(random)];
  }
  return text;
}

class Screen final : public jw::state::Dependent {
 public:
  void providersChanged() override {}
};

// Notes when the notes stream's new list arrives.
Clock::time_point arrived;
const jw::state::ComputedProvider<int> arrivalProvider([](jw::state::Ref& ref) {
  ref.watch(notesStreamProvider);
  arrived = Clock::now();
  return 0;
});

// One signed-in user with 10,000 notes (one in eight pinned; "zeppelin" in every thousandth
// body), a scope whose notes list is watched as the notes tab watches it.
struct World {
  World() {
    cloud.createUser();
    std::mt19937 random(7);
    const auto service = scope.read(notesServiceProvider);
    std::vector<jw::async::Future<void>> writes;
    for (int i = 0; i < kNotes; ++i) {
      std::string body = words(random, 300);
      if (i % 1000 == 0) {
        body += " Zeppelin";
      }
      writes.push_back(service->upsertNote(Note(Note::Fields{
          .id = "note-" + std::to_string(i),
          .title = words(random, 24),
          .body = std::move(body),
          .tags = {"work"},
          .pinned = i % 8 == 0,
          .createdAt = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000 + i * 1000)})));
    }
    for (auto& write : writes) {
      cloud.wait(write);
    }
    scope.watch(probe, arrivalProvider);  // first, so that it is computed first after a change
    scope.watch(screen, filteredNotesProvider);
    cloud.runUntil([&] {
      const auto notes = scope.read(notesStreamProvider);
      return notes.hasData() && (*notes.valueOrNull())->size() == kNotes;
    });
  }

  jw::async::RunLoop loop;
  jw::cloud::testing::CloudHarness cloud{loop};
  jw::state::RootScope scope;
  Screen probe;
  Screen screen;
};

World& world() {
  static World* instance = new World();  // kept for the whole run: set up once
  return *instance;
}

void setOrder(SortOrder order) {
  static_cast<void>(world().scope.notifier(sortOrderProvider).set(order));
  world().loop.runUntilIdle();
}

void BM_SearchChange(benchmark::State& state) {
  World& w = world();
  setOrder(static_cast<SortOrder>(state.range(0)));
  const std::string queries[] = {"zeppelin", "zeppeli"};
  int i = 0;
  for (auto _ : state) {
    w.scope.set(searchQueryProvider, queries[++i % 2]);
    benchmark::DoNotOptimize(w.scope.read(filteredNotesProvider));
  }
  state.counters["matches"] = static_cast<double>(w.scope.read(filteredNotesProvider)->size());
  w.scope.set(searchQueryProvider, std::string());
}
BENCHMARK(BM_SearchChange)
    ->Arg(static_cast<int>(SortOrder::updatedDesc))
    ->Arg(static_cast<int>(SortOrder::createdDesc))
    ->Arg(static_cast<int>(SortOrder::titleAsc))
    ->Unit(benchmark::kMillisecond);

// From the notes stream's new list (a snapshot in which one note changed) to the recomputed
// notes list.
void BM_OneNoteChanged(benchmark::State& state) {
  World& w = world();
  setOrder(static_cast<SortOrder>(state.range(0)));
  bool recomputed = false;
  Clock::time_point done;
  auto listening = w.scope.listen(filteredNotesProvider, [&](const NoteList&) {
    done = Clock::now();
    recomputed = true;
  });
  const auto service = w.scope.read(notesServiceProvider);
  int edit = 0;
  for (auto _ : state) {
    recomputed = false;
    const Note changed = (*w.scope.read(filteredNotesProvider))[50];
    Note::Fields fields = changed.fields();
    fields.title = "edited " + std::to_string(++edit);
    w.cloud.wait(service->upsertNote(Note(std::move(fields))));
    w.cloud.runUntil([&] { return recomputed; });
    state.SetIterationTime(std::chrono::duration<double>(done - arrived).count());
  }
}
BENCHMARK(BM_OneNoteChanged)
    ->Arg(static_cast<int>(SortOrder::updatedDesc))
    ->Arg(static_cast<int>(SortOrder::titleAsc))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jotwell

BENCHMARK_MAIN();
