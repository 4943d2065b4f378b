/*
 * BenchApp's constructor sets up process-wide state in a fixed order and its destructor takes it
 * down again. The data folder comes before the settings that name it, the key phrase before any
 * encrypted value, the object store before the stored sign-in, and the window last. TaskTimes adds
 * durations through the main-loop task observer while it lives, and through time() for steps run
 * directly. Both types delete copying: one hands out its data folder and window, the other has its
 * observer capture `this`.
 */
#pragma once
// What the benchmarks of whole screens share: a signed-in user with a fresh
// data folder and object store, a key window with a navigation stack and
// the loopback server as product server (BenchApp), and the durations of
// main-loop tasks (TaskTimes).

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/frame/AppLayoutClasses.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopDiagnostics.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/LoopbackServer.h"

// Gives the application the bench's window; window_ is public so BenchApp can set it once the
// window exists.
class BenchDelegate : public UIApplicationDelegate {
 public:
  std::shared_ptr<UIWindow> window() const override { return window_; }
  std::shared_ptr<UIWindow> window_;
};

struct BenchApp {
  static constexpr const char* kToken = "token-bench";

  LoopbackServer server;
  // Created in the constructor and reset last in the destructor, after the object store has been
  // cleaned up.
  std::unique_ptr<ScopedDataRoot> root;
  std::shared_ptr<BenchDelegate> delegate = std::make_shared<BenchDelegate>();
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> navigation;

  BenchApp() {
    setMainThreadToCurrent();
    Clock::useManualClock();
    Log::setLevel(Log::Level::Warn);
    UIApplication::sharedApplication().resetForTesting();
    UIScreen::mainScreen().resetForTesting();
    root = std::make_unique<ScopedDataRoot>();
    // The loopback server's settings, pointed at the fresh folder, become the shared settings
    // before any storage is touched.
    Settings settings = server.settings();
    settings.dataRoot = root->path();
    Settings::set(settings);
    NSUserDefaults::resetStandardUserDefaults();
    // The key phrase must be set before the encrypted token, user id and name are written.
    EncryptedPreferences::setKeyPhrase(Settings::shared().keyPhrase);
    registerAppLayoutClasses();
    Reachability::sharedManager()->setStatusForTesting(ReachabilityStatus::ReachableViaWiFi);
    // A store that fails to set up throws instead of letting a benchmark run without storage.
    if (!CoreDataManager::setupCoreDataStack()) throw std::runtime_error("object store set-up failed");
    EncryptedPreferences::setEncryptedValue_forKey(kToken, PreferenceKeys::kAccessToken);
    EncryptedPreferences::setEncryptedValue_forKey("1", PreferenceKeys::kUserId);
    EncryptedPreferences::setEncryptedValue_forKey("摄影师1", PreferenceKeys::kUserName);
    NSUserDefaults::standardUserDefaults()->setObject_forKey(1, PreferenceKeys::kIsSameToken);
    window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    delegate->window_ = window;
    // A plain root controller, so the destructor can pop every screen a benchmark pushed.
    navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(navigation);
    UIApplication::sharedApplication().setDelegate(delegate);
    // Runs the queued main-loop work so set-up has finished before anything is measured.
    RunLoopTesting::runUntilIdle();
  }

  ~BenchApp() {
    // Clears the observer first so teardown tasks are not recorded into a TaskTimes that may still
    // be alive.
    RunLoopDiagnostics::setMainTaskObserver(nullptr);
    navigation->popToRootViewControllerAnimated(false);
    HTTPRequestManager::shutdownNetworking();
    // Drains the tasks that popping and the networking shutdown queued before the object store is
    // cleaned up.
    RunLoopTesting::runUntilIdle();
    CoreDataManager::cleanUp();
    RunLoopTesting::reset();
    UIApplication::sharedApplication().resetForTesting();
    root.reset();
    Clock::useSystemClock();
  }

  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;
};

// Collects the durations of main-loop tasks while it lives: real time, and
// the main thread's processor time.
struct TaskTimes {
  using Steady = std::chrono::steady_clock;
  // Seconds: real is wall time, thread is the main thread's processor time.
  struct Task {
    double real;
    double thread;
  };
  std::vector<Task> tasks;
  TaskTimes() {
    // 65536 entries reserved, so recording during a run rarely reallocates.
    tasks.reserve(1 << 16);
    RunLoopDiagnostics::setMainTaskObserver([this](double real, double thread) { tasks.push_back({real, thread}); });
  }
  ~TaskTimes() { RunLoopDiagnostics::setMainTaskObserver(nullptr); }
  TaskTimes(const TaskTimes&) = delete;
  TaskTimes& operator=(const TaskTimes&) = delete;
  template <typename Step>
  void time(Step&& step) {
    // Times a step run directly rather than as a main-loop task and records it like one.
    const auto start = Steady::now();
    const double startThread = RunLoopDiagnostics::threadSeconds();
    step();
    tasks.push_back({std::chrono::duration<double>(Steady::now() - start).count(),
                     RunLoopDiagnostics::threadSeconds() - startThread});
  }
  // The longest, by the main thread's processor time (on a busy machine
  // real time also counts what other processes ran meanwhile).
  double longestThread() const {
    // Zero when nothing was recorded.
    double longest = 0;
    for (const auto& task : tasks) longest = std::max(longest, task.thread);
    return longest;
  }
};
