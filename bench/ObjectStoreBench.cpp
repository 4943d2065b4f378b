// The object-store writes of the square feed: each work entry replaces its
// stored record (find by group id, delete with its cascades, import), then
// the save the call asks for runs. A refresh of N works writes them over a
// store that already holds them. ObjectStore/Refresh/{10,1000} time one
// refresh; ObjectStore/Refresh1000OverRefresh10 measures both in the same
// run and reports "refresh1000_over_refresh10": linear growth gives about 100
// (goal: at most 150).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/base/storage/CoreDataManager.h"
#include "bench/FeedFixture.h"
#include "bench/ScopedStore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

using Steady = std::chrono::steady_clock;

// The feed call's writes for its entries, and the save it asks for.
void write(const Value& entries) {
  for (const Value& entry : entries) CoreDataManager::addGroupEntity(entry);
  NSRunLoop::mainRunLoop().runOnce();
}

// One refresh of `works` works over a store that holds them.
Steady::duration refresh(int works) {
  Log::setLevel(Log::Level::Warn);
  const ScopedStore store;
  const Value entries = FeedFixture::list(0, works, false);
  write(entries);
  const auto start = Steady::now();
  write(entries);
  return Steady::now() - start;
}

void Refresh(benchmark::State& state) {
  for (auto _ : state) {
    const auto took = refresh(static_cast<int>(state.range(0)));
    state.SetIterationTime(std::chrono::duration<double>(took).count());
  }
}
BENCHMARK(Refresh)->Name("ObjectStore/Refresh")->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void Refresh1000OverRefresh10(benchmark::State& state) {
  constexpr int kSmallRuns = 10;
  Steady::duration small{};
  Steady::duration large{};
  for (auto _ : state) {
    // Several small refreshes around the large one, so both share the noise.
    for (int i = 0; i < kSmallRuns / 2; ++i) small += refresh(10);
    large += refresh(1000);
    for (int i = 0; i < kSmallRuns / 2; ++i) small += refresh(10);
  }
  const double iterations = static_cast<double>(state.iterations());
  const double smallMs = std::chrono::duration<double, std::milli>(small).count() / (kSmallRuns * iterations);
  const double largeMs = std::chrono::duration<double, std::milli>(large).count() / iterations;
  state.counters["refresh1000_over_refresh10"] = smallMs > 0 ? largeMs / smallMs : 0;
  state.counters["refresh10_ms"] = smallMs;
  state.counters["refresh1000_ms"] = largeMs;
}
BENCHMARK(Refresh1000OverRefresh10)
    ->Name("ObjectStore/Refresh1000OverRefresh10")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
