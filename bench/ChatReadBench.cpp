// How a chat takes in what its reads bring, with the real chat screen in a
// window against the loopback test server (message_detail replies with the
// fields the sample server sends; a server may answer a page of any size).
//
// - ChatRead/Read3000Over300: a chat opened on a conversation whose first
//   page holds N messages, from the push until it shows them all, laid out
//   at its end. Each loop opens N = 300 five times, then N = 3,000, then 300
//   five times more, so both share the noise. Counters "read3000_over_read300"
//   (in proportion: 10; goal: at most 12), "read300_ms", "read3000_ms".
// - ChatRead/Read8000Over1000: the same with 1,000 and 8,000 (in proportion:
//   8), "read8000_over_read1000", "read1000_ms", "read8000_ms".
// - ChatRead/LongestTaskWhileAReadLands: a chat open on 1,000 messages; the
//   partner wrote 300 more; 发送 reads the conversation before the message
//   goes and the server answers with all 300. Each main-loop task from the
//   tap until the message shows is timed by the main thread's processor time.
//   The same with 30 written is the baseline of the same run. Counters
//   "longest_task_over_frame" (the longest task of the 300 against a frame of
//   1/60 s; goal: below 1), "longest_300_over_30", "longest_task_cpu_ms".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/messages/ChatTableViewController.h"
#include "bench/BenchApp.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ChatReadBenches {

namespace {

using Steady = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kWaitSeconds = 600;
constexpr long long kNewest = 1777608000;

// Message texts of the usual mix: short replies, a sentence, a long one
// that wraps over several lines.
std::string chatText(long long n) {
  static const char* const texts[] = {
      "好的", "周末去山里拍雾吗？", "五点半出发，赶日出，记得带三脚架和备用电池",
      "上次的片子修完了，第二张的光很好，逆光里的轮廓特别干净，"
      "下次试试长曝光和更低的角度，拍出雾在林间流动的感觉",
      "👍", "可以约拍吗？"};
  return std::string(texts[n % 6]) + " #" + std::to_string(n);
}

// A message_detail reply: messages `from` to `from + count - 1` of a
// conversation of `total` (counted from its first, listed newest first).
std::string detailReply(long long from, long long count, long long total) {
  Value list = Value::array();
  for (long long n = from + count - 1; n >= from; --n) {
    list.push_back({{"message_id", std::to_string(10000 + n)},
                    {"is_new", 0},
                    {"content", chatText(n)},
                    {"send_format_time", "刚刚"},
                    {"send_time", std::to_string(kNewest - (total - n) * 45)},
                    {"is_me_send", n % 3 == 0 ? 1 : 0}});
  }
  const Value reply = {{"status", 1},
                       {"info", ""},
                       {"data",
                        {{"message_info", {{"list_id", "7"}, {"to_user_id", "3"}, {"to_user_name", "林间拍客"},
                                           {"to_user_avatar", "/sample/avatars/3.jpg"}}},
                         {"message_detail_list", list},
                         {"total_page", count > 0 ? (total + count - 1) / count : 0},
                         {"total_count", total}}}};
  return toJSON(reply);
}

LoopbackServer::Reply json(const std::string& body) { return LoopbackServer::Reply::text(body, "application/json"); }

struct ChatApp : BenchApp {
  ChatApp() { answerByDefault(); }
  // The user's profile, a message taken, and no pictures (avatars stay
  // placeholders).
  void answerByDefault() {
    server.serveByDefault(LoopbackServer::Reply::status(404));
    server.replyByDefault("SjUserCenter", "user_profile",
                          json(R"({"status":1,"data":{"user_id":"1","user_name":"小明","user_avatar":"/a/1.jpg"}})"));
    server.replyByDefault("SjUserCenter", "message_send", json(R"({"status":1,"info":"发送成功","data":{}})"));
  }

  // A chat opened on a conversation of `count` messages, all on its first
  // page; answers it once it shows them at its end (null if it did not).
  std::shared_ptr<ChatTableViewController> open(long long count) {
    server.reply("SjUserCenter", "message_detail", json(detailReply(0, count, count)));
    auto chat = ChatTableViewController::initWithListID("7");
    navigation->pushViewController_animated(chat, false);
    const bool shown = RunLoopTesting::waitUntil(
        [&] { return static_cast<long long>(chat->messages().size()) == count && !chat->loadingMoreMessage(); },
        kWaitSeconds);
    chat->messageTableView()->layoutIfNeeded();
    return shown ? chat : nullptr;
  }
  void close() {
    navigation->popToRootViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
    server.reset();
    answerByDefault();
  }
  // Seconds from the push until the chat shows `count` messages.
  double timeOpening(benchmark::State& state, long long count) {
    const auto start = Steady::now();
    const bool shown = open(count) != nullptr;
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    if (!shown) state.SkipWithError("the chat did not show its messages");
    close();
    return seconds;
  }
};

// The large read against five small ones before and after it.
void largeOverSmall(benchmark::State& state, long long small, long long large, const char* ratio,
                    const char* smallName, const char* largeName) {
  ChatApp app;
  constexpr int kSmallRuns = 10;
  // A first opening of each, outside the figures: what a process sets up once.
  app.timeOpening(state, small);
  double smallSeconds = 0;
  double largeSeconds = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSmallRuns / 2; ++i) smallSeconds += app.timeOpening(state, small);
    largeSeconds += app.timeOpening(state, large);
    for (int i = 0; i < kSmallRuns / 2; ++i) smallSeconds += app.timeOpening(state, small);
  }
  const double iterations = static_cast<double>(state.iterations());
  const double smallMs = smallSeconds * 1000 / (kSmallRuns * iterations);
  const double largeMs = largeSeconds * 1000 / iterations;
  state.counters[ratio] = smallMs > 0 ? largeMs / smallMs : 0;
  state.counters[smallName] = smallMs;
  state.counters[largeName] = largeMs;
}

void Read3000Over300(benchmark::State& state) {
  largeOverSmall(state, 300, 3000, "read3000_over_read300", "read300_ms", "read3000_ms");
}
BENCHMARK(Read3000Over300)->Name("ChatRead/Read3000Over300")->Iterations(2)->Unit(benchmark::kMillisecond);

void Read8000Over1000(benchmark::State& state) {
  largeOverSmall(state, 1000, 8000, "read8000_over_read1000", "read1000_ms", "read8000_ms");
}
BENCHMARK(Read8000Over1000)->Name("ChatRead/Read8000Over1000")->Iterations(1)->Unit(benchmark::kMillisecond);

// The longest main-loop task (main thread processor time) while a read of
// `written` new messages lands in a chat open on 1,000, from the tap of 发送
// until the message shows.
double longestWhileALandingOf(benchmark::State& state, ChatApp& app, long long written) {
  constexpr long long kOpen = 1000;
  const auto chat = app.open(kOpen);
  if (!chat) {
    state.SkipWithError("the chat did not open");
    return 0;
  }
  // The read before the send: the newest page, answered with all that came.
  app.server.reply("SjUserCenter", "message_detail", json(detailReply(kOpen, written, kOpen + written)));
  const auto bar = chat->messageInputView();
  bar->inputTextView()->setText("到了");
  double longest = 0;
  {
    TaskTimes tasks;
    tasks.time([&] { Finger::tap(bar->sendButton()); });
    const long long expected = kOpen + written + 1;
    if (!RunLoopTesting::waitUntil(
            [&] { return static_cast<long long>(chat->messages().size()) == expected; }, kWaitSeconds)) {
      state.SkipWithError("the read and the message did not show");
    }
    longest = tasks.longestThread();
  }
  app.close();
  return longest;
}

void LongestTaskWhileAReadLands(benchmark::State& state) {
  ChatApp app;
  longestWhileALandingOf(state, app, 30);
  double longest300 = 0;
  double longest30 = 0;
  for (auto _ : state) {
    longest30 = std::max(longest30, longestWhileALandingOf(state, app, 30));
    longest300 = std::max(longest300, longestWhileALandingOf(state, app, 300));
  }
  state.counters["longest_task_over_frame"] = longest300 / kFrameSeconds;
  state.counters["longest_300_over_30"] = longest30 > 0 ? longest300 / longest30 : 0;
  state.counters["longest_task_cpu_ms"] = longest300 * 1000;
}
BENCHMARK(LongestTaskWhileAReadLands)
    ->Name("ChatRead/LongestTaskWhileAReadLands")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ChatReadBenches
