// Decoding a feed-sized reply (a square page of 100 works) through the request
// manager's reply decoder, against the JSON library's own parse of the same
// bytes into the same ordered tree (Value::parse). Below 1 means the decoder
// is faster than the library alone.
// NetDecode/FeedVsBareParse reports the ratio of the two as the counter
// "decode_over_parse".

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/net/JSONResponseSerializer.h"

namespace {

// Builds one user object that mixes string and number values, so the decoder meets both kinds. For
// example, for id 3 it gives following_count "9", followed_count "21", photo_count 33 (a number)
// and isFollow 1.
Value user(int id) {
  return {{"user_id", std::to_string(id)},
          {"userName", "摄影师" + std::to_string(id)},
          {"avatar", "/sample/avatars/" + std::to_string(id) + ".jpg"},
          {"descr", "喜欢街拍、胶片和城市夜色 #街拍# @小明"},
          {"isFollow", id % 2},
          {"isFollowed", "0"},
          {"userdata",
           {{"following_count", std::to_string(id * 3)},
            {"followed_count", std::to_string(id * 7)},
            {"photo_count", id * 11},
            {"activity_count", "2"}}}};
}

Value work(int n) {
  Value photos = Value::array();
  // Each work gets 1 + n % 9 photos: n = 0 gives 1, n = 8 gives 9 and n = 9 gives 1 again. Over
  // the 100 works that adds up to 496 photos.
  for (int i = 0; i < 1 + n % 9; ++i) {
    photos.push_back({{"rec_id", std::to_string(n * 10 + i)},
                      {"squ_id", std::to_string(n)},
                      {"img_url", "/upload/2026/05/01/" + std::to_string(n) + "-" + std::to_string(i) + ".jpg"},
                      {"title", ""},
                      {"content", "第" + std::to_string(i + 1) + "张"},
                      {"data_count", {{"digg_count", i}, {"comment_count", "0"}}}});
  }
  Value comments = Value::array();
  // Every work carries three comments and five likers, each with a full user object, so only the
  // photo list varies in size from work to work.
  for (int i = 0; i < 3; ++i) {
    comments.push_back({{"comment_id", std::to_string(n * 100 + i)},
                        {"uid", std::to_string(i + 1)},
                        {"content", "拍得真好！光线很舒服 😀 [微笑]"},
                        {"create_format_time", "3小时前"},
                        {"user_info", user(i + 1)}});
  }
  Value likers = Value::array();
  for (int i = 0; i < 5; ++i) likers.push_back({{"uid", std::to_string(i + 10)}, {"user_info", user(i + 10)}});
  // The work's id is 5000 + n, and uid cycles through 1..17 as n % 17 + 1. publish_time drops by
  // 3600 per work. ratio is a double and activity_id is null, so these value types are in the
  // reply too.
  return {{"id", std::to_string(5000 + n)},
          {"uid", std::to_string(n % 17 + 1)},
          {"type", "post"},
          {"app", "squ"},
          {"app_row_table", "squgrouppic"},
          {"app_row_id", std::to_string(n)},
          {"publish_time", 1777608000 - n * 3600},
          {"from", "iPhone"},
          {"client_ip", "10.0.0." + std::to_string(n % 250)},
          {"share_url", "https://example.invalid/share/" + std::to_string(n)},
          {"feed_data_count", {{"comment_count", 3}, {"digg_count", "5"}, {"forward_count", 0}, {"ratio", 65.28}}},
          {"user_info", user(n % 17 + 1)},
          {"source",
           {{"group_id", std::to_string(n)},
            {"activity_id", nullptr},
            {"title", "周末的老街"},
            {"content", "#街拍# 周末的老街，光线刚好 @小明 @阿青 【城市夜色】"},
            {"group_name", "作品" + std::to_string(n)},
            {"photo_list", photos}}},
          {"comment_list", comments},
          {"digg_list", likers}};
}

const std::string& feedReply() {
  // The reply is built once, on the first call, in a function-local static. Every benchmark then
  // reads the same bytes, and building them stays outside each timed loop.
  static const std::string body = [] {
    Value feed = Value::array();
    for (int n = 0; n < 100; ++n) feed.push_back(work(n));
    // Wraps the works in a status/info/data envelope with paging fields. This is the whole body
    // the decoder and the bare parse both receive.
    return toJSON(
        {{"status", 1}, {"info", ""}, {"data", {{"total_page", 12}, {"total_count", 1180}, {"feedList", feed}}}});
  }();
  return body;
}

JSONResponseSerializer appSerializer() {
  JSONResponseSerializer serializer;
  // The benchmarks label the reply "text/html; charset=utf-8", so text/html is added to the
  // serializer's accepted content types.
  serializer.acceptableContentTypes.insert("text/html");
  return serializer;
}

void FeedThroughDecoder(benchmark::State& state) {
  const auto serializer = appSerializer();
  const std::string& body = feedReply();
  for (auto _ : state) {
    // DoNotOptimize keeps each decoded value alive, so the compiler cannot drop the decode as
    // unused work.
    auto value = serializer.responseObjectForResponse(200, "text/html; charset=utf-8", body, nullptr);
    benchmark::DoNotOptimize(value);
  }
  // Throughput is iterations times the reply size. Both single benchmarks report it this way, so
  // their byte rates can be compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void FeedBareParse(benchmark::State& state) {
  const std::string& body = feedReply();
  for (auto _ : state) {
    auto value = Value::parse(body);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

// Both in one loop, so that the ratio comes from the same conditions.
void FeedVsBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto serializer = appSerializer();
  const std::string& body = feedReply();
  // The two durations add up over all iterations. The counter is then total decode time divided by
  // total parse time, not an average of per-iteration ratios.
  Clock::duration decoding{};
  Clock::duration parsing{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto decoded = serializer.responseObjectForResponse(200, "text/html; charset=utf-8", body, nullptr);
    benchmark::DoNotOptimize(decoded);
    // The middle timestamp splits each iteration into two parts: the decode interval first, then
    // the parse of the same bytes.
    const auto middle = Clock::now();
    auto parsed = Value::parse(body);
    benchmark::DoNotOptimize(parsed);
    const auto end = Clock::now();
    decoding += middle - start;
    parsing += end - middle;
  }
  // A zero parse total gives 0 instead of a division by zero. For example, 1.2 ms of decoding over
  // 1.5 ms of parsing gives 0.8, so the decoder was faster.
  state.counters["decode_over_parse"] =
      parsing.count() > 0 ? static_cast<double>(decoding.count()) / static_cast<double>(parsing.count()) : 0.0;
  state.counters["reply_bytes"] = static_cast<double>(body.size());
}

}  // namespace

// All three benchmarks report in microseconds under the NetDecode/ prefix.
BENCHMARK(FeedThroughDecoder)->Name("NetDecode/FeedThroughDecoder")->Unit(benchmark::kMicrosecond);
BENCHMARK(FeedBareParse)->Name("NetDecode/FeedBareParse")->Unit(benchmark::kMicrosecond);
BENCHMARK(FeedVsBareParse)->Name("NetDecode/FeedVsBareParse")->Unit(benchmark::kMicrosecond);
