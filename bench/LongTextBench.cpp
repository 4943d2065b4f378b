// What showing a person's header costs when the name is five megabytes of
// text, against the same header with a name of twenty characters, both in
// the same loop:
//
// - LongText/ProfileHeader: the header made from its layout file, filled as
//   the profile page fills it (name, intro, counts), put in a window, laid
//   out and drawn by the display pass, every label's text laid out in its
//   bounds as it shows, and the screen dump the shell prints of it.
//
// The person is read once, before the loop (reading the reply is not the
// header's work). The name is a mix of Chinese, Latin letters, emoji with
// skin tones and letters with combining marks. Counters (main-thread
// processor time): "long_over_short" (the header with the long name against
// the header with the short one; goal: within 2) and "long_us"/"short_us".

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/base/model/UserObject.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopDiagnostics.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr std::size_t kLongNameBytes = 5 * 1024 * 1024;

// Whole pieces of the mix up to `bytes` (so it never ends inside a character).
std::string nameOf(std::size_t bytes) {
  const std::string piece = "阿青Long名字👍🏽 é 🇨🇳 ";
  std::string name;
  while (name.size() + piece.size() <= bytes) name += piece;
  return name;
}

std::shared_ptr<UserObject> person(const std::string& name) {
  auto user = UserObject::init();
  user->userName = name;
  user->descr = "城市夜色爱好者，周末扫街";
  return user;
}

struct MainLoop {
  MainLoop() {
    setMainThreadToCurrent();
    Clock::useManualClock();
  }
  ~MainLoop() {
    RunLoopTesting::reset();
    Clock::useSystemClock();
  }
};

void layOutLabels(const std::shared_ptr<UIView>& view) {
  if (const auto label = std::dynamic_pointer_cast<UILabel>(view))
    benchmark::DoNotOptimize(label->layoutInBounds().usedSize());
  for (const auto& child : view->subviews()) layOutLabels(child);
}

// One header shown: its main-thread processor time.
double showHeader(const std::shared_ptr<UIWindow>& window, const UserObject& user) {
  const double start = RunLoopDiagnostics::threadSeconds();
  const auto header = PersonalProfileHeaderView::instancePersonalProfileHeaderView();
  header->showName(&user);
  header->profileLabel()->setText(PersonalProfileHeaderView::introText(&user, false));
  header->followCount()->setText("12");
  header->fansCount()->setText("34");
  window->addSubview(header);
  DisplayCycle::runNow();
  layOutLabels(header);
  benchmark::DoNotOptimize(ScreenDump::describe(window));
  header->removeFromSuperview();
  return RunLoopDiagnostics::threadSeconds() - start;
}

void LongText_ProfileHeader(benchmark::State& state) {
  const MainLoop loop;
  const auto window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
  window->makeKeyAndVisible();
  const auto longPerson = person(nameOf(kLongNameBytes));
  const auto shortPerson = person("阿青Long名字👍🏽 é 城市夜色");
  if (!PersonalProfileHeaderView::instancePersonalProfileHeaderView()) {
    state.SkipWithError("the header's layout file did not load");
    return;
  }
  double onLong = 0;
  double onShort = 0;
  for (auto _ : state) {
    onLong += showHeader(window, *longPerson);
    onShort += showHeader(window, *shortPerson);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["long_over_short"] = onShort > 0 ? onLong / onShort : 0.0;
  state.counters["long_us"] = onLong / runs * 1e6;
  state.counters["short_us"] = onShort / runs * 1e6;
  state.counters["name_bytes"] = static_cast<double>(longPerson->userName->size());
}

}  // namespace

BENCHMARK(LongText_ProfileHeader)->Unit(benchmark::kMicrosecond);
