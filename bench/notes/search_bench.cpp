// SearchService::filter over a large notes list, with queries that match few notes.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "services/search_service.h"

namespace jotwell {
namespace {

constexpr const char* kWords[] = {
    "meeting", "project",  "Plan",     "review", "budget", "Call",   "notes",  "draft",
    "ideas",   "Weekly",   "shopping", "garden", "travel", "report", "design", "list",
    "update",  "Team",     "schedule", "follow", "up",     "client", "email",  "book",
    "read",    "write",    "the",      "and",    "for",    "with",   "about",  "next",
    "today",   "tomorrow", "Monday",   "bread",  "milk",   "coffee", "school", "music"};

std::string words(std::mt19937& random, std::size_t characters) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string text;
  while (text.size() < characters) {
    if (!text.empty()) {
      text += ' ';
    }
    text += kWords[pick(random)];
  }
  return text;
}

// `count` notes (10,000 unless said) read from documents, as the notes stream makes them: a title,
// a body of about 500 characters, 3 tags and 5 entries each; the word "zeppelin" is hidden in the
// body of every thousandth note. With `accented`, every body also holds a word with a non-ASCII
// letter, which takes the search the long way round (lowering the whole body).
NoteList makeNotes(bool accented, int count = 10'000) {
  using jw::channels::List;
  using jw::channels::Map;
  std::mt19937 random(42);
  std::vector<Note> notes;
  notes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string body = words(random, 500);
    if (i % 1000 == 0) {
      body.insert(body.size() / 2, " Zeppelin ");
    }
    if (accented) {
      body += " caf\u00E9";
    }
    List items;
    for (int e = 0; e < 5; ++e) {
      items.emplace_back(
          Map{{"id", std::to_string(e)}, {"text", words(random, 20)}, {"done", e % 2 == 0}});
    }
    const Map document{{"title", words(random, 30)},
                       {"body", std::move(body)},
                       {"type", "checklist"},
                       {"items", std::move(items)},
                       {"tags", List{words(random, 6), words(random, 6), words(random, 6)}},
                       {"updatedAt", jw::channels::Timestamp{1'700'000'000 - i, 0}}};
    notes.push_back(Note::fromFirestore(std::to_string(i), document));
  }
  return std::make_shared<const std::vector<Note>>(std::move(notes));
}

// Times filter() over `notes` and reports how many notes the query found.
void runFilter(benchmark::State& state, const NoteList& notes, const char* query) {
  std::size_t found = 0;
  for (auto _ : state) {
    const NoteList result = SearchService::filter(notes, query);
    found = result->size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_FilterFewMatches(benchmark::State& state, const char* query) {
  static const NoteList notes = makeNotes(false);
  runFilter(state, notes, query);
}

BENCHMARK_CAPTURE(BM_FilterFewMatches, word, "zeppelin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFewMatches, capitals, "  ZEPPELIN ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFewMatches, none, "qx")->Unit(benchmark::kMillisecond);

void BM_FilterFewMatchesInAccentedNotes(benchmark::State& state) {
  static const NoteList notes = makeNotes(true);
  runFilter(state, notes, "zeppelin");
}
BENCHMARK(BM_FilterFewMatchesInAccentedNotes)->Unit(benchmark::kMillisecond);

// A folder small enough to stay in the processor's caches: the cost of scanning, without the
// waits on memory that dominate the large list.
void BM_FilterFewMatchesInCachedFolder(benchmark::State& state) {
  static const NoteList notes = makeNotes(false, 300);
  runFilter(state, notes, "zeppelin");
}
BENCHMARK(BM_FilterFewMatchesInCachedFolder)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jotwell

BENCHMARK_MAIN();
