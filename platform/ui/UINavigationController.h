#pragma once
// A stack of screens under a navigation bar. The stack changes at once; what
// is on screen follows by transitions: an animated push or pop completes on
// the next run-loop turn, a plain one at once. A push or pop while a
// transition runs only changes the stack; when the running transition
// completes, the next one goes straight to the new top. Popped screens keep
// their navigation controller until their transition completes.

#include <memory>
#include <vector>

#include "platform/ui/UIViewController.h"

class UINavigationBar;
class UINavigationController;

class UINavigationControllerDelegate {
 public:
  virtual ~UINavigationControllerDelegate() = default;
  virtual void navigationController_willShowViewController_animated(UINavigationController&,
                                                                    const std::shared_ptr<UIViewController>&, bool) {}
  virtual void navigationController_didShowViewController_animated(UINavigationController&,
                                                                   const std::shared_ptr<UIViewController>&, bool) {}
};

class UINavigationController : public UIViewController {
 public:
  static std::shared_ptr<UINavigationController> initWithRootViewController(
      const std::shared_ptr<UIViewController>& root);
  UINavigationController();

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
    setViewControllers_animated(std::move(controllers), false);
  }
  void setViewControllers_animated(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
  std::shared_ptr<UIViewController> topViewController() const;
  // The top screen, or what it presents.
  std::shared_ptr<UIViewController> visibleViewController() const;

  void pushViewController_animated(const std::shared_ptr<UIViewController>& controller, bool animated);
  // Null when only the root is left.
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  // The screens popped, bottom first; empty when `controller` is not in the stack.
  std::vector<std::shared_ptr<UIViewController>> popToViewController_animated(
      const std::shared_ptr<UIViewController>& controller, bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);

  std::shared_ptr<UINavigationBar> navigationBar();
  bool isNavigationBarHidden() const;
  void setNavigationBarHidden(bool hidden) { setNavigationBarHidden_animated(hidden, false); }
  void setNavigationBarHidden_animated(bool hidden, bool animated);

  std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UINavigationControllerDelegate>& d) { delegate_ = d; }

  // The screen whose view is on screen now (lags the stack during a transition).
  std::shared_ptr<UIViewController> shownViewController() const { return shown_; }
  bool isInTransition() const { return transitioning_; }

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<UIViewController>> appearanceChildren() const override;
  bool forwardsAppearanceWhenChildViewsMove() const override { return false; }
  // The shown screen is covered by the status and navigation bars while the
  // bar shows and the screen reaches under it.
  void applyContentOverlay() override;

 private:
  void take(const std::shared_ptr<UIViewController>& controller);
  void syncBar();
  void stackChanged(bool animated);
  void startTransition(bool animated);
  void releaseLeaving();
  // The shown screen's view fills this view, below the bar when the screen
  // does not reach under it.
  void layoutShownView();
  // Pushed screens hear didMoveToParentViewController once they are shown.
  void welcomeArrivals();

  std::vector<std::shared_ptr<UIViewController>> stack_;
  std::vector<std::shared_ptr<UIViewController>> leaving_;
  std::vector<std::shared_ptr<UIViewController>> arriving_;
  std::shared_ptr<UIViewController> shown_;
  bool transitioning_ = false;
  bool lastAnimated_ = false;
  std::shared_ptr<UINavigationBar> bar_;
  bool barWired_ = false;
  std::weak_ptr<UINavigationControllerDelegate> delegate_;
};
