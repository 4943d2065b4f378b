// A square-feed reply of 10 and of 100 works (one activity banner in ten
// entries) parsed into feed records, against a bare JSON parse of the same
// bytes. SquareFeedParse/RecordsVsBareParse reports the ratio of the two as
// the counter "records_over_parse" (goal: at most 1.5); both sides include
// dropping the parsed tree, neither the records. The per-entry debug
// log line of the work parse is kept out (log level Info): it measures the
// log sink, not the parse.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/base/model/SquareFeedItem.h"
#include "platform/foundation/Log.h"

namespace {

Value user(int id) {
  return {{"user_id", std::to_string(id)},
          {"user_name", "摄影师" + std::to_string(id)},
          {"user_avatar", "/sample/avatars/" + std::to_string(id) + ".jpg"},
          {"descr", "喜欢街拍、胶片和城市夜色 #街拍# @小明"},
          {"is_follow", id % 2},
          {"is_followed", "0"},
          {"user_data",
           {{"following_count", std::to_string(id * 3)},
            {"followed_count", std::to_string(id * 7)},
            {"photo_count", id * 11},
            {"activity_count", "2"}}}};
}

Value work(int n) {
  Value photos = Value::array();
  for (int i = 0; i < 1 + n % 9; ++i) {
    photos.push_back({{"rec_id", std::to_string(n * 10 + i)},
                      {"squ_id", std::to_string(n)},
                      {"img_url", "/upload/2026/05/01/" + std::to_string(n) + "-" + std::to_string(i) + ".jpg"},
                      {"title", ""},
                      {"content", "第" + std::to_string(i + 1) + "张"},
                      {"group_name", "作品" + std::to_string(n)},
                      {"data_count", {{"digg_count", i}, {"comment_count", "0"}}}});
  }
  Value comments = Value::array();
  for (int i = 0; i < 3; ++i) {
    comments.push_back({{"uid", std::to_string(i + 1)},
                        {"content", "拍得真好！光线很舒服 😀 [微笑]"},
                        {"create_format_time", "3小时前"},
                        {"comment_info", {{"comment_id", std::to_string(n * 100 + i)}, {"content", "拍得真好！"}}},
                        {"userInfo", user(i + 1)}});
  }
  Value likers = Value::array();
  for (int i = 0; i < 5; ++i) likers.push_back(user(i + 10));
  return {{"feed_id", std::to_string(5000 + n)},
          {"uid", std::to_string(n % 17 + 1)},
          {"type", "post"},
          {"app", "squ"},
          {"app_row_table", "squgrouppic"},
          {"app_row_id", std::to_string(n)},
          {"publish_time", 1777608000 - n * 3600},
          {"from", "iPhone"},
          {"client_ip", "10.0.0." + std::to_string(n % 250)},
          {"share_url", "https://share.example.invalid/" + std::to_string(n)},
          {"feed_data_count", {{"comment_count", 3}, {"digg_count", "5"}, {"ding_count", 0}, {"is_digged", "0"}}},
          {"userInfo", user(n % 17 + 1)},
          {"source",
           {{"id", std::to_string(n)},
            {"act_id", nullptr},
            {"activity_title", ""},
            {"title", "周末的老街"},
            {"content", "#街拍# 周末的老街，光线刚好 @小明 @阿青 【城市夜色】"},
            {"group_name", "作品" + std::to_string(n)},
            {"dataList", photos}}},
          {"comment_list", comments},
          {"feed_digg_user_list", likers}};
}

Value banner(int n) {
  return {{"app_row_table", "activity"},
          {"app_row_id", std::to_string(n)},
          {"source", {{"activity_id", std::to_string(n)}, {"title", "城市夜色"}, {"app_poster", "/act/1.jpg"}}}};
}

std::string feedReply(int works) {
  Value feed = Value::array();
  for (int n = 0; n < works; ++n) feed.push_back(n % 10 == 5 ? banner(n) : work(n));
  return toJSON({{"status", 1},
                 {"info", ""},
                 {"data", {{"total_page", 12}, {"total_count", 1180}, {"feedList", feed}}}});
}

const std::string& reply(int works) {
  static const std::string ten = feedReply(10);
  static const std::string hundred = feedReply(100);
  return works == 10 ? ten : hundred;
}

// What the feed call does with the bytes, less the object store.
std::vector<SquareFeedItem> records(const std::string& body) {
  std::vector<SquareFeedItem> items;
  const auto parsed = parseJSON(body);
  if (!parsed) return items;
  const Value* data = findKey(*parsed, "data");
  const Value* list = data != nullptr ? findKey(*data, "feedList") : nullptr;
  if (list == nullptr || !list->is_array()) return items;
  items.reserve(list->size());
  for (const Value& entry : *list) items.push_back(parseSquareFeedItem(entry));
  return items;
}

void quietLog() { Log::setLevel(Log::Level::Info); }

void Records(benchmark::State& state) {
  quietLog();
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
