/*
 * Keeps a stack of child screens and brings the top one onto the screen under a lazily made
 * navigation bar. Every stack change goes through stackChanged, which syncs the bar's items and,
 * when the view is loaded and no transition runs, starts one. Screens entering the stack wait in
 * arriving_ and hear didMoveToParentViewController when the transition or immediate update
 * finishes. Popped screens wait in leaving_ and are released only then, unless they came back or
 * are still shown. A transition ending while the top differs from the shown screen starts the next
 * one.
 */
#include "platform/ui/UINavigationController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"

namespace {
// The bar sits below a 20-point status bar and is 44 high, so its bottom is at 64.
constexpr CGFloat kStatusBarHeight = 20;
constexpr CGFloat kBarHeight = 44;
}  // namespace

std::shared_ptr<UINavigationController> UINavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
  auto nav = std::make_shared<UINavigationController>();
  // A null root leaves the stack empty; a root pushed before the view loads hears
  // didMoveToParentViewController at once.
  if (root) nav->pushViewController_animated(root, false);
  return nav;
}

UINavigationController::UINavigationController() = default;

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
  auto top = topViewController();
  if (!top) return nullptr;
  if (auto presented = top->presentedViewController()) return presented;
  return top;
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
  if (!bar_) {
    const CGFloat w = UIScreen::mainScreen().bounds().size.width;
    bar_ = std::make_shared<UINavigationBar>(CGRectMake(0, kStatusBarHeight, w, kBarHeight));
    bar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    syncBar();
  }
  // Wired once the controller is shared (a subclass may style the bar in its constructor).
  if (!barWired_) {
    if (auto self = std::static_pointer_cast<UINavigationController>(weak_from_this().lock())) {
      barWired_ = true;
      // The handler holds the controller weakly, so the bar does not keep it alive; barWired_
      // keeps the wiring to one time.
      bar_->setBackHandler([weakSelf = std::weak_ptr<UINavigationController>(self)] {
        if (auto s = weakSelf.lock()) s->popViewControllerAnimated(true);
      });
    }
  }
  return bar_;
}

// Does not create the bar: with none made yet, the bar counts as shown.
bool UINavigationController::isNavigationBarHidden() const { return bar_ && bar_->isHidden(); }

void UINavigationController::setNavigationBarHidden_animated(bool hidden, bool) {
  navigationBar()->setHidden(hidden);
  updateContentOverlay();
}

void UINavigationController::applyContentOverlay() {
  if (!shown_) return;
  layoutShownView();
  UIEdgeInsets insets;
  if (automaticallyAdjustsScrollViewInsets()) {
    // Starts from this controller's own overlay insets; the top inset becomes the bar's bottom, 64
    // for the default frame, when the bar shows and the screen reaches under it. With automatic
    // adjustment off, the screen gets zero insets.
    insets = contentOverlayInsets();
    const auto bar = navigationBar();
    if (!bar->isHidden() && shown_->extendsUnderBar(UIRectEdgeTop, bar->isTranslucent()))
      insets.top = CGRectGetMaxY(bar->frame());
  }
  shown_->setContentOverlayInsets(insets);
}

void UINavigationController::layoutShownView() {
  const auto bar = navigationBar();
  layoutChildClearOfBar(shown_, *bar, bar->isTranslucent(), UIRectEdgeTop);
}

void UINavigationController::take(const std::shared_ptr<UIViewController>& controller) {
  // A screen popped and pushed back before its transition finished is taken off leaving_, so it is
  // not released.
  leaving_.erase(std::remove(leaving_.begin(), leaving_.end(), controller), leaving_.end());
  if (controller->parentViewController().get() == this) return;
  if (controller->parentViewController()) controller->removeFromParentViewController();
  controller->willMoveToParentViewController(shared_from_this());
  adoptChild(controller);
  arriving_.push_back(controller);
}

void UINavigationController::welcomeArrivals() {
  // Moved out first, so arrivals made by the callbacks collect for the next round.
  auto arriving = std::move(arriving_);
  arriving_.clear();
  auto self = shared_from_this();
  for (const auto& vc : arriving)
    if (vc->parentViewController() == self) vc->didMoveToParentViewController(self);
}

void UINavigationController::pushViewController_animated(const std::shared_ptr<UIViewController>& controller,
                                                         bool animated) {
  if (!controller) return;
  if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
    LOG_ERROR("push ignored: the screen is already on the navigation stack");
    return;
  }
  // Neither this controller nor a screen that is being presented can go on the stack.
  if (controller.get() == this || controller->presentingViewController()) {
    LOG_ERROR("push ignored: the screen cannot go on this stack");
    return;
  }
  take(controller);
  stack_.push_back(controller);
  stackChanged(animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return nullptr;
  auto top = stack_.back();
  stack_.pop_back();
  // willMoveToParentViewController(nullptr) goes out now; the matching didMove waits for
  // releaseLeaving.
  top->willMoveToParentViewController(nullptr);
  leaving_.push_back(top);
  stackChanged(animated);
  return top;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController_animated(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  auto it = std::find(stack_.begin(), stack_.end(), controller);
  if (it == stack_.end()) return {};
  // Popping to the top screen pops nothing and starts no transition.
  std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
  stack_.erase(it + 1, stack_.end());
  for (const auto& vc : popped) {
    vc->willMoveToParentViewController(nullptr);
    leaving_.push_back(vc);
  }
  if (!popped.empty()) stackChanged(animated);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.empty()) return {};
  return popToViewController_animated(stack_.front(), animated);
}

void UINavigationController::setViewControllers_animated(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                         bool animated) {
  // Null entries are dropped; old screens missing from the new list leave, and take skips those
  // already children here.
  controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
  for (const auto& old : stack_) {
    if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) {
      old->willMoveToParentViewController(nullptr);
      leaving_.push_back(old);
    }
  }
  for (const auto& vc : controllers) take(vc);
  stack_ = std::move(controllers);
  stackChanged(animated);
}

void UINavigationController::syncBar() {
  if (!bar_) return;
  std::vector<std::shared_ptr<UINavigationItem>> items;
  for (const auto& vc : stack_) items.push_back(vc->navigationItem());
  bar_->setItems_animated(std::move(items), false);
}

void UINavigationController::stackChanged(bool animated) {
  syncBar();
  lastAnimated_ = animated;
  // With no loaded view there is nothing to show, so arrivals and departures are settled at once.
  if (!isViewLoaded()) {
    releaseLeaving();
    welcomeArrivals();
    return;
  }
  // lastAnimated_ keeps the latest flag for the transition that finish will start.
  if (transitioning_) return;
  startTransition(animated);
}

void UINavigationController::startTransition(bool animated) {
  auto to = topViewController();
  auto from = shown_;
  // The top is already shown, as after a pop and a push back, so only the bookkeeping runs.
  if (to == from) {
    releaseLeaving();
    welcomeArrivals();
    return;
  }
  auto self = std::static_pointer_cast<UINavigationController>(shared_from_this());
  // Busy from here: stack changes made by the callbacks wait for this transition.
  transitioning_ = true;
  if (auto d = delegate(); d && to) d->navigationController_willShowViewController_animated(*self, to, animated);
  const auto swap = beginChildSwap(from, to, animated);
  if (to) {
    auto v = to->view();
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->insertSubview_belowSubview(v, navigationBar());
  }
  shown_ = to;
  applyContentOverlay();
  auto finish = [weakSelf = std::weak_ptr<UINavigationController>(self), swap, from, to, animated] {
    auto s = weakSelf.lock();
    if (!s) return;
    // The old view is taken down only while it is still inside this view and has not become the
    // shown screen again.
    if (from && from != s->shown_ && from->isViewLoaded() && from->view()->superview() == s->view())
      from->view()->removeFromSuperview();
    s->releaseLeaving();
    s->endChildSwap(swap);
    s->welcomeArrivals();
    if (auto d = s->delegate(); d && to) d->navigationController_didShowViewController_animated(*s, to, animated);
    s->transitioning_ = false;
    // Changes made while busy are caught up here, going straight to the current top.
    if (s->topViewController() != s->shown_) s->startTransition(s->lastAnimated_);
  };
  // The finish waits for the next run-loop turn only when animated and the swap reports itself
  // active.
  if (animated && swap.active) {
    NSRunLoop::mainRunLoop().performBlock(finish);
  } else {
    finish();
  }
}

void UINavigationController::releaseLeaving() {
  auto leaving = std::move(leaving_);
  leaving_.clear();
  for (const auto& vc : leaving) {
    // A leaving screen back on the stack is dropped from the list; one still shown but off the
    // stack stays listed for a later round.
    if (std::find(stack_.begin(), stack_.end(), vc) != stack_.end() || vc == shown_) {
      if (vc == shown_ && std::find(stack_.begin(), stack_.end(), vc) == stack_.end()) leaving_.push_back(vc);
      continue;
    }
    if (vc->parentViewController().get() == this) {
      releaseChild(vc);
      vc->didMoveToParentViewController(nullptr);
    }
  }
}

void UINavigationController::loadView() {
  setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
  auto bar = navigationBar();
  bar->setFrame(CGRectMake(0, kStatusBarHeight, view()->bounds().size.width, kBarHeight));
  view()->addSubview(bar);
  // The first screen goes up directly, with no transition or delegate calls.
  if (auto top = topViewController()) {
    auto v = top->view();
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->insertSubview_belowSubview(v, bar);
    shown_ = top;
    applyContentOverlay();
  }
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::appearanceChildren() const {
  // Appearance follows the shown screen, which lags the stack top during a transition.
  if (shown_) return {shown_};
  return {};
}
