// How long the main loop stays busy at a stretch while a person uses the
// square, with the real feed screen against the loopback test server (its
// replies carry the fields the sample server sends, see FeedFixture.h).
//
// - MainLoop/SquarePagedTo1000: the hot feed is opened and dragged down step
//   by step; near the end of the list it asks for the next page (10 works a
//   page) until 1,000 works are listed and the last one has been shown, and
//   the pictures asked for have come. Each main-loop task (a queued block or
//   a timer's firing) and each drag step is timed. With pictures:1 the
//   server serves every avatar and photo the feed names (WebP and JPEG files
//   made once, before the timing, in every style the app may ask for), so
//   the figure counts loading and showing them; pictures:0 is the same run
//   with every picture "not found", the figure to compare it with. Counters:
//   "longest_task_over_frame" (the longest task's main thread processor time
//   as a ratio to a 16 ms frame; goal: below 1), "longest_task_cpu_ms",
//   "longest_task_real_ms" (real time, which on a busy machine includes time
//   other processes ran), "tasks_over_frame" (by processor time), "works",
//   "picture_requests" and "pictures_served".
// - MainLoop/LaunchVsRoundTrip: from opening the feed screen (a new screen;
//   the store already holds the page, as on every launch but the first)
//   until its first rows are laid out, against one plain HTTP
//   round trip of the same call (same form, same reply bytes, same server;
//   the loopback server takes one request per connection, so each call, the
//   app's and the plain one, connects anew). Both sides make one call first,
//   outside the ratio: the run's first of each kind also pays for what a
//   process sets up once (the client library, the app's first reads of its
//   bundle files). Counters "launch_over_round_trip" (goal: at most 3),
//   "round_trip_us", "launch_requests" (the round trips a launch makes to
//   the server) and "first_launch_us" (that first launch).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/frame/AppLayoutClasses.h"
#include "app/works/HotSquareViewController.h"
#include "bench/BenchApp.h"
#include "bench/BenchPictures.h"
#include "bench/FeedFixture.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopDiagnostics.h"
#include "platform/image/ImageManager.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr double kFrameSeconds = 0.016;
constexpr int kPageSize = 10;
constexpr int kPages = 100;
// A long drag step: about a third of the screen.
constexpr CGFloat kDragStep = 180;
constexpr double kWaitSeconds = 20;

// The bench app (BenchApp.h) with the square's feed.
struct App : BenchApp {
  // The hot feed as the first tab, pushed on the stack.
  std::shared_ptr<HotSquareViewController> openFeed() {
    auto feed = HotSquareViewController::init();
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({feed});
    navigation->pushViewController_animated(tabs, false);
    return feed;
  }

  static std::string pageReply(int page) {
    return toJSON(FeedFixture::page(FeedFixture::list(page * kPageSize, kPageSize, false), kPages,
                                    kPages * kPageSize));
  }
};

// The pictures of the feed's avatars and photos, in the three styles of the
// picture host ("<path>!w720.webp", "<path>!168x168.webp", "<path>!w720.jpg"),
// made once: a few of each kind, shared by the paths that name them, as the
// app caches each address on its own anyway.
class FeedPictures {
 public:
  static const FeedPictures& shared() {
    static const FeedPictures pictures;
    return pictures;
  }

  // The reply for a request path the feed names; nothing for any other.
  std::optional<LoopbackServer::Reply> reply(const std::string& requestPath) const {
    const auto bang = requestPath.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    const std::string path = requestPath.substr(0, bang);
    const std::string style = requestPath.substr(bang + 1);
    const std::size_t kind = style == "w720.webp" ? 0 : style == "168x168.webp" ? 1 : style == "w720.jpg" ? 2 : 3;
    if (kind == 3) return std::nullopt;
    const Styles* styles = nullptr;
    if (const auto n = numberAfter(path, "/sample/avatars/"))
      styles = *n >= 1 && *n <= FeedFixture::kPublishers ? &avatars_[static_cast<std::size_t>(*n) % kVariants] : nullptr;
    else if (const auto work = numberAfter(path, "/sample/works/"))
      styles = &(*work % 2 == 0 ? portraits_ : landscapes_)[static_cast<std::size_t>(*work) % kVariants];
    if (!styles) return std::nullopt;
    return LoopbackServer::Reply::bytes(styles->at(kind), kind == 2 ? "image/jpeg" : "image/webp");
  }

 private:
  static constexpr std::size_t kVariants = 4;
  using Styles = std::array<Bytes, 3>;

  FeedPictures() {
    for (std::size_t i = 0; i < kVariants; ++i) {
      const auto seed = static_cast<std::uint32_t>(i + 1);
      avatars_[i] = styles(720, 720, seed);
      portraits_[i] = styles(720, 960, seed + 10);
      landscapes_[i] = styles(720, 540, seed + 20);
    }
  }
  static Styles styles(int width, int height, std::uint32_t seed) {
    return {BenchPictures::webpPhoto(width, height, false, seed), BenchPictures::webpPhoto(168, 168, false, seed),
            BenchPictures::jpegPhoto(width, height, seed)};
  }
  // The number that follows `folder` in a path such as "/sample/works/17-2.jpg".
  static std::optional<long> numberAfter(const std::string& path, const std::string& folder) {
    if (!path.starts_with(folder)) return std::nullopt;
    long number = 0;
    const char* first = path.data() + folder.size();
    const auto [end, error] = std::from_chars(first, path.data() + path.size(), number);
    if (error != std::errc() || end == first) return std::nullopt;
    return number;
  }

  std::array<Styles, kVariants> avatars_;
  std::array<Styles, kVariants> portraits_;
  std::array<Styles, kVariants> landscapes_;
};

void SquarePagedTo1000(benchmark::State& state) {
  const bool pictures = state.range(0) != 0;
  // Made before the timing.
  if (pictures) FeedPictures::shared();
  double longest = 0;
  double longestThread = 0;
  long overFrame = 0;
  std::size_t works = 0;
  std::size_t pictureRequests = 0;
  std::size_t picturesServed = 0;
  for (auto _ : state) {
    // Counted on the server's threads: made before `app`, so it outlives the server.
    std::atomic<std::size_t> served{0};
    App app;
    for (int page = 0; page < kPages; ++page) {
      app.server.reply("SjIndex", "index", LoopbackServer::Reply::text(App::pageReply(page), "application/json"));
    }
    if (pictures) {
      app.server.serveBy([&served](const std::string& path) {
        auto reply = FeedPictures::shared().reply(path);
        if (reply) ++served;
        return reply;
      });
    }
    TaskTimes tasks;
    std::shared_ptr<HotSquareViewController> feed;
    tasks.time([&] { feed = app.openFeed(); });
    RunLoopTesting::waitUntil([&] { return !feed->groupListArray().empty(); }, kWaitSeconds);
    const auto table = feed->tableView();
    CGFloat y = 0;
    for (;;) {
      const bool lastPage = feed->currentPage() >= feed->totalPage();
      const CGFloat bottom = table->maximumContentOffset().y;
      if (y >= bottom) {
        if (lastPage && feed->isRequestDone()) break;
        // At the end while the next page is on its way: the loop serves the reply.
        const std::size_t listed = feed->groupListArray().size();
        if (!RunLoopTesting::waitUntil(
                [&] { return feed->groupListArray().size() > listed || (lastPage && feed->isRequestDone()); },
                kWaitSeconds)) {
          state.SkipWithError("the next page did not arrive");
          break;
        }
        continue;
      }
      y = std::min(bottom, y + kDragStep);
      tasks.time([&] { table->scrollTo(CGPointMake(0, y)); });
      NSRunLoop::mainRunLoop().runOnce();
    }
    // The last pictures land and show.
    if (!RunLoopTesting::waitUntil([] { return ImageManager::loadsInFlight() == 0; }, kWaitSeconds))
      state.SkipWithError("the pictures did not all come");
    works = feed->groupListArray().size();
    const auto requests = app.server.requests();
    pictureRequests = static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.method == "GET"; }));
    picturesServed = served.load();
    for (const auto& task : tasks.tasks) {
      longest = std::max(longest, task.real);
      longestThread = std::max(longestThread, task.thread);
      if (task.thread >= kFrameSeconds) ++overFrame;
    }
  }
  // Processor time of the main thread: on a shared, busy machine the real
  // time of a task also counts the time other processes had the processor.
  state.counters["longest_task_over_frame"] = longestThread / kFrameSeconds;
  state.counters["longest_task_cpu_ms"] = longestThread * 1000;
  state.counters["longest_task_real_ms"] = longest * 1000;
  state.counters["tasks_over_frame"] = static_cast<double>(overFrame);
  state.counters["works"] = static_cast<double>(works);
  state.counters["picture_requests"] = static_cast<double>(pictureRequests);
  state.counters["pictures_served"] = static_cast<double>(picturesServed);
}
BENCHMARK(SquarePagedTo1000)
    ->Name("MainLoop/SquarePagedTo1000")
    ->ArgName("pictures")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One POST of the feed call on a kept-alive connection; the reply's bytes.
struct PlainClient {
  CURL* easy = curl_easy_init();
  std::string body;
  ~PlainClient() { curl_easy_cleanup(easy); }
  std::size_t post(const std::string& url, const std::string& form) {
    body.clear();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    return curl_easy_perform(easy) == CURLE_OK ? body.size() : 0;
  }
};

void LaunchVsRoundTrip(benchmark::State& state) {
  App app;
  const std::string reply = App::pageReply(0);
  const std::string url = app.server.address("SjIndex", "index");
  const std::string form = FormEncoding::queryString(
      Value{{"access_token", BenchApp::kToken}, {"limit", "10"}, {"page", "1"}, {"flagStyle", "14"}});
  PlainClient plain;
  const auto serve = [&] { app.server.reply("SjIndex", "index", LoopbackServer::Reply::text(reply, "application/json")); };
  // Opens the feed and waits until its first rows are laid out.
  const auto launch = [&] {
    const auto feed = app.openFeed();
    const auto table = feed->tableView();
    return RunLoopTesting::waitUntil(
        [&] {
          if (feed->groupListArray().empty()) return false;
          table->layoutIfNeeded();
          return !table->visibleCells().empty();
        },
        kWaitSeconds);
  };
  const auto close = [&] {
    app.navigation->popToRootViewControllerAnimated(false);
    app.server.reset();
    RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 0; }, kWaitSeconds);
    RunLoopTesting::runUntilIdle();
  };
  // A first call of each kind, outside the ratio: what a process sets up
  // once (the app's first launch reads its bundle files; reported on its own
  // as "first_launch_us").
  serve();
  const auto firstStart = Steady::now();
  if (!launch()) state.SkipWithError("the first rows did not show");
  const auto firstLaunch = Steady::now() - firstStart;
  close();
  serve();
  plain.post(url, form);
  app.server.reset();
  Steady::duration launching{};
  Steady::duration roundTrips{};
  // Requests the server saw for the launches (the plain ones taken out).
  std::size_t launchRequests = 0;
  for (auto _ : state) {
    serve();
    const auto start = Steady::now();
    const bool shown = launch();
    const auto middle = Steady::now();
    if (!shown) state.SkipWithError("the first rows did not show");
    serve();
    const auto before = Steady::now();
    if (plain.post(url, form) != reply.size()) state.SkipWithError("the plain round trip failed");
    const auto end = Steady::now();
    launching += middle - start;
    roundTrips += end - before;
    state.PauseTiming();
    launchRequests += app.server.requests().size() - 1;
    close();
    state.ResumeTiming();
  }
  state.counters["launch_requests"] = static_cast<double>(launchRequests) / static_cast<double>(state.iterations());
  state.counters["launch_over_round_trip"] =
      roundTrips.count() > 0 ? static_cast<double>(launching.count()) / static_cast<double>(roundTrips.count()) : 0;
  state.counters["round_trip_us"] =
      std::chrono::duration<double, std::micro>(roundTrips).count() / static_cast<double>(state.iterations());
  state.counters["first_launch_us"] = std::chrono::duration<double, std::micro>(firstLaunch).count();
}
BENCHMARK(LaunchVsRoundTrip)->Name("MainLoop/LaunchVsRoundTrip")->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
