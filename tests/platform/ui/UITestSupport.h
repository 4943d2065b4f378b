#pragma once
// Shared set-up of the UI tests: the manual clock, a fresh application,
// screen and device, and small recording screens and views.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

using CallLog = std::shared_ptr<std::vector<std::string>>;

class UITest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A key window the size of the screen, showing `root`.
  std::shared_ptr<UIWindow> showWindow(const std::shared_ptr<UIViewController>& root = nullptr);
  // Lets queued work run (transitions, layout passes) without moving the clock.
  static void pump() { RunLoopTesting::runUntilIdle(); }
};

// A screen that writes "<name>.<callback>" to a shared log.
class RecordingScreen : public UIViewController {
 public:
  RecordingScreen(std::string name, CallLog log) : name_(std::move(name)), log_(std::move(log)) {}

  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
  void willMoveToParentViewController(const std::shared_ptr<UIViewController>& p) override {
    note(p ? "willMoveToParent" : "willMoveToParent(nil)");
  }
  void didMoveToParentViewController(const std::shared_ptr<UIViewController>& p) override {
    note(p ? "didMoveToParent" : "didMoveToParent(nil)");
  }
  void didReceiveMemoryWarning() override { note("didReceiveMemoryWarning"); }

  const std::string& name() const { return name_; }

 protected:
  void note(const std::string& what) { log_->push_back(name_ + "." + what); }

 private:
  std::string name_;
  CallLog log_;
};

// A view that records the touch phases it receives.
class TouchRecordingView : public UIView {
 public:
  TouchRecordingView(std::string name, CallLog log, const CGRect& frame)
      : UIView(frame), name_(std::move(name)), log_(std::move(log)) {}

  void touchesBegan_withEvent(const UITouchSet&, UIEvent*) override { log_->push_back(name_ + ".began"); }
  void touchesMoved_withEvent(const UITouchSet&, UIEvent*) override { log_->push_back(name_ + ".moved"); }
  void touchesEnded_withEvent(const UITouchSet&, UIEvent*) override { log_->push_back(name_ + ".ended"); }
  void touchesCancelled_withEvent(const UITouchSet&, UIEvent*) override { log_->push_back(name_ + ".cancelled"); }

 private:
  std::string name_;
  CallLog log_;
};

inline CallLog newLog() { return std::make_shared<std::vector<std::string>>(); }

// Compares `actual` with tests/platform/ui/golden/<name>; with
// ZAVO_UPDATE_GOLDEN=1 in the environment it rewrites the file instead.
void expectMatchesGolden(const std::string& name, const std::string& actual);

// Writes small PNG files into a folder of its own and makes it the source of
// named images for the test's lifetime.
class TestImages {
 public:
  explicit TestImages(const std::vector<std::string>& names);
  ~TestImages();
  TestImages(const TestImages&) = delete;
  TestImages& operator=(const TestImages&) = delete;

 private:
  std::string folder_;
};
