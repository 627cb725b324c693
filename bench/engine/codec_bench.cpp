// Decoding large messages of the standard codec:
//   Nulls: the 40 MB list of nulls that once decoded into 1.5 GB; now refused at its header.
//   Notes: a reply of 20,000 note-like documents (about 7 MB), as the largest a sane message
//     gets; the limits must not slow it down.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/channels/codec.h"

namespace {

using namespace jw::channels;

void BM_DecodeNulls(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Bytes message{7};
  for (int i = 0; i < 4; ++i) {
    message.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
  }
  message.resize(message.size() + count, 0);
  std::size_t refused = 0;
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(decode(message));
    } catch (const CodecError&) {
      ++refused;
    }
  }
  state.counters["refused"] =
      static_cast<double>(refused) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeNulls)->Arg(40'000'000)->Unit(benchmark::kMillisecond);

Bytes notes(int count) {
  List documents;
  for (int i = 0; i < count; ++i) {
    const std::string id = "note" + std::to_string(i);
    documents.push_back(Map{
        {"path", "users/u1/notes/" + id},
        {"data", Map{{"title", "Groceries for the weekend " + std::to_string(i)},
                     {"content", std::string(200, 'x')},
                     {"tags", List{"home", "shopping"}},
                     {"folder", "Personal"},
                     {"pinned", i % 7 == 0},
                     {"stage", std::int64_t{i % 5}},
                     {"reminder", Timestamp{1'700'000'000 + i, 0}},
                     {"updatedAt", Timestamp{1'700'000'000 + i, 500}}}},
        {"hasPendingWrites", false},
        {"fromCache", true},
    });
  }
  return encode(Value(List{std::move(documents)}));
}

void BM_DecodeNotes(benchmark::State& state) {
  const Bytes message = notes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(decode(message));
  }
  state.counters["MB"] = static_cast<double>(message.size()) / 1e6;
}
BENCHMARK(BM_DecodeNotes)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
