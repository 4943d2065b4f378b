// A square-feed reply of 10 and of 100 works (one activity banner in ten
// entries, works with the fields the sample server sends) turned into feed
// records as the feed call does it, object-store writes included (each work
// replaces its stored record, then the save the call asks for runs), against
// a bare JSON parse of the same bytes. SquareFeedParse/RecordsVsBareParse
// reports the ratio of the two as the counter "records_over_parse"; both
// sides include dropping the parsed tree, neither the records. The per-entry
// debug log line of the work parse is kept out (log level Info): it measures
// the log sink, not the parse.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/base/model/SquareFeedItem.h"
#include "app/base/storage/CoreDataManager.h"
#include "bench/FeedFixture.h"
#include "bench/ScopedStore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

std::string feedReply(int works) { return toJSON(FeedFixture::page(FeedFixture::list(0, works, true), 12, 1180)); }

const std::string& reply(int works) {
  static const std::string ten = feedReply(10);
  static const std::string hundred = feedReply(100);
  return works == 10 ? ten : hundred;
}

// What the feed call does with the bytes: each work entry replaces its
// stored record, the entries become records, and the save runs.
std::vector<SquareFeedItem> records(const std::string& body) {
  std::vector<SquareFeedItem> items;
  const auto parsed = parseJSON(body);
  if (!parsed) return items;
  const Value* data = findKey(*parsed, "data");
  const Value* list = data != nullptr ? findKey(*data, "feedList") : nullptr;
  if (list == nullptr || !list->is_array()) return items;
  items.reserve(list->size());
  for (const Value& entry : *list) {
    if (!isActivityBannerEntry(entry)) CoreDataManager::addGroupEntity(entry);
    items.push_back(parseSquareFeedItem(entry));
  }
  // The save the call asked for runs on the next turn of the main loop.
  NSRunLoop::mainRunLoop().runOnce();
  return items;
}

void quietLog() { Log::setLevel(Log::Level::Info); }

void Records(benchmark::State& state) {
  quietLog();
  const ScopedStore store;
  const std::string& body = reply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto items = records(body);
    benchmark::DoNotOptimize(items);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BareParse(benchmark::State& state) {
  const std::string& body = reply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto value = parseJSON(body);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

// Both in one loop, so that the ratio comes from the same conditions.
void RecordsVsBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  quietLog();
  const ScopedStore store;
  const std::string& body = reply(static_cast<int>(state.range(0)));
  Clock::duration building{};
  Clock::duration parsing{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto items = records(body);
    benchmark::DoNotOptimize(items);
    const auto middle = Clock::now();
    {
      // The parsed tree goes inside the timing, as it does in records().
      auto parsed = parseJSON(body);
      benchmark::DoNotOptimize(parsed);
    }
    const auto end = Clock::now();
    building += middle - start;
    parsing += end - middle;
  }
  state.counters["records_over_parse"] =
      parsing.count() > 0 ? static_cast<double>(building.count()) / static_cast<double>(parsing.count()) : 0.0;
  state.counters["reply_bytes"] = static_cast<double>(body.size());
}

}  // namespace

BENCHMARK(Records)->Name("SquareFeedParse/Records")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParse)->Name("SquareFeedParse/BareParse")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordsVsBareParse)
    ->Name("SquareFeedParse/RecordsVsBareParse")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
