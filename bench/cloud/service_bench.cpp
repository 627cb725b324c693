// The cloud service on loopback: 200 connected clients (two per account), each following its
// account's notes with a live query, make 10,000 writes between them, each client one write at
// a time. Reports acknowledged writes per second and the latency from a write's start until the
// account's other client hears of it (median and 99th percentile), against a PostgreSQL cluster
// and a jotwell-cloud process of the benchmark's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>

#include "tests/platform/cloud/server/service_fixture.h"

namespace {

using namespace jw;
using namespace jw::cloud;
using backend::Write;
using channels::Map;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 200;
constexpr int kWrites = 10000;

struct Client {
  std::unique_ptr<remote::RemoteBackend> backend;
  std::string token;
  std::string notes;
};

void BM_ServiceFanOut(benchmark::State& state) {
  auto& service = testing::CloudService::shared();
  service.reset();
  std::vector<Client> clients(kClients);
  for (int i = 0; i < kClients; ++i) {
    clients[i].backend = service.connectedClient();
    const std::string email = "user" + std::to_string(i / 2) + "@example.com";
    std::promise<backend::Outcome<backend::Session>> session;
    auto reply = [&](backend::Outcome<backend::Session> outcome) {
      session.set_value(std::move(outcome));
    };
    if (i % 2 == 0) {
      clients[i].backend->createUser(email, "correct horse", reply);
    } else {
      clients[i].backend->signIn(email, "correct horse", reply);
    }
    const auto outcome = session.get_future().get();
    if (!outcome.ok()) {
      state.SkipWithError(outcome.error().what());
      return;
    }
    clients[i].token = outcome.value().token;
    clients[i].notes = "users/" + outcome.value().account.uid + "/notes";
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Clock::time_point> started;  // by document path
  std::vector<double> latencies;
  int acknowledged = 0;
  // While measuring, the waiting thread is woken only at the end: waking it at every write
  // would have it contend for the lock with the clients whose latency is measured.
  bool measuring = false;
  const auto finished = [&] {
    return acknowledged >= kWrites && latencies.size() >= static_cast<std::size_t>(kWrites);
  };
  for (auto& client : clients) {
    client.backend->watch(
        client.token, client.notes, [&](std::vector<backend::DocumentChange> changes) {
          const auto now = Clock::now();
          std::lock_guard lock(mutex);
          for (const auto& change : changes) {
            if (const auto found = started.find(change.path); found != started.end()) {
              latencies.push_back(
                  std::chrono::duration<double, std::milli>(now - found->second).count());
            }
          }
          if (!measuring || finished()) {
            changed.notify_all();
          }
        });
  }
  // Every watch is in place once a write of each client has reached the account's other client.
  for (int i = 0; i < kClients; ++i) {
    const std::string warmup = clients[i].notes + "/warmup" + std::to_string(i);
    bool heard = false;
    for (int attempt = 0; attempt < 200 && !heard; ++attempt) {
      std::size_t before = 0;
      {
        std::lock_guard lock(mutex);
        before = latencies.size();
        started[warmup] = Clock::now();
      }
      std::promise<void> done;
      clients[i].backend->commit(
          clients[i].token, backend::share({Write{Write::Kind::set, warmup, Map{{"n", attempt}}}}),
          [&](auto) { done.set_value(); });
      done.get_future().get();
      std::unique_lock lock(mutex);
      heard = changed.wait_for(lock, std::chrono::milliseconds(100),
                               [&] { return latencies.size() > before; });
    }
    if (!heard) {
      state.SkipWithError("a live query never heard its account's other client");
      return;
    }
  }
  {
    std::lock_guard lock(mutex);
    started.clear();
    latencies.clear();
    measuring = true;
  }

  for (auto _ : state) {
    const auto begin = Clock::now();
    std::vector<std::function<void(int)>> writers(kClients);
    for (int c = 0; c < kClients; ++c) {
      writers[c] = [&, c](int n) {
        if (n >= kWrites / kClients) {
          return;
        }
        const std::string path =
            clients[c].notes + "/c" + std::to_string(c) + "-" + std::to_string(n);
        {
          std::lock_guard lock(mutex);
          started[path] = Clock::now();
        }
        clients[c].backend->commit(
            clients[c].token,
            backend::share({Write{Write::Kind::set, path,
                                  Map{{"title", "A note of ordinary length"},
                                      {"body", std::string(400, 'x')},
                                      {"updatedAt", channels::ServerTimestamp{}}}}}),
            [&, c, n](backend::Outcome<backend::CommitResult> outcome) {
              {
                std::lock_guard lock(mutex);
                acknowledged += outcome.ok() ? 1 : 0;
                if (finished()) {
                  changed.notify_all();
                }
              }
              writers[c](n + 1);
            });
      };
    }
    for (auto& writer : writers) {
      writer(0);
    }
    std::unique_lock lock(mutex);
    changed.wait(lock, finished);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::sort(latencies.begin(), latencies.end());
    state.counters["acknowledged_writes_per_s"] = acknowledged / seconds;
    state.counters["latency_median_ms"] = latencies[latencies.size() / 2];
    state.counters["latency_p99_ms"] = latencies[latencies.size() * 99 / 100];
  }
}
BENCHMARK(BM_ServiceFanOut)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
