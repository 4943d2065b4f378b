#pragma once
// What the tests of the shared views share: the frame test set-up (loopback
// product server, data root, manual clock) with UI faults collected, and an
// application delegate whose window's root is a navigation stack with one
// plain screen, the way the app's window is.

#include <memory>

#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/frame/FrameTestSupport.h"

class WindowDelegate : public UIApplicationDelegate {
 public:
  explicit WindowDelegate(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}
  std::shared_ptr<UIWindow> window() const override { return window_; }

 private:
  std::shared_ptr<UIWindow> window_;
};

class ViewsTest : public FrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The screens on the root stack, bottom first.
  std::vector<std::shared_ptr<UIViewController>> stack() const { return navigation->viewControllers(); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIViewController> home;
  std::shared_ptr<UINavigationController> navigation;
};
