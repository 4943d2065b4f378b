/*
 * Holds the tab screens as child controllers, the selected index and the tab bar, and keeps the
 * bar's items and selection in step with them. show() moves the selected tab's view into this view
 * under the bar between beginChildSwap and endChildSwap, then sizes it and sets its overlay insets
 * through applyContentOverlay. setViewControllers and setSelectedIndex switch directly, while bar
 * taps reach userSelectedIndex through the tap handler and ask the delegate first. tabBar() makes
 * the bar on first use and wires its taps once the controller is held by a shared_ptr.
 */
#include "platform/ui/UITabBarController.h"

#include <algorithm>

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"

namespace {
constexpr CGFloat kTabBarHeight = 49;
}

UITabBarController::UITabBarController() = default;

std::shared_ptr<UITabBar> UITabBarController::tabBar() {
  if (!tabBar_) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    tabBar_ = std::make_shared<UITabBar>(
        CGRectMake(0, screen.size.height - kTabBarHeight, screen.size.width, kTabBarHeight));
    tabBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  }
  // Wired once the controller is shared (a subclass may style the bar in its constructor).
  if (!barWired_) {
    // weak_from_this is empty while the constructor runs, so wiring is retried on each call until
    // it succeeds.
    if (auto self = std::static_pointer_cast<UITabBarController>(weak_from_this().lock())) {
      barWired_ = true;
      // A weak capture keeps the handler from holding this controller alive, since this controller
      // holds the bar that holds the handler.
      tabBar_->setTapHandler([weakSelf = std::weak_ptr<UITabBarController>(self)](std::size_t index) {
        if (auto s = weakSelf.lock()) s->userSelectedIndex(index);
      });
    }
  }
  return tabBar_;
}

void UITabBarController::setViewControllers_animated(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                     bool) {
  // Null entries are dropped so tab indices line up one to one with the bar's items.
  controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
  auto previous = selectedViewController();
  auto self = shared_from_this();
  for (const auto& vc : controllers) {
    // Screens that are already children are skipped, so setting the same list again sends no move
    // callbacks.
    if (vc->parentViewController().get() == this) continue;
    if (vc->parentViewController()) vc->removeFromParentViewController();
    vc->willMoveToParentViewController(self);
    adoptChild(vc);
    vc->didMoveToParentViewController(self);
  }
  tabs_ = std::move(controllers);
  std::vector<std::shared_ptr<UITabBarItem>> items;
  for (const auto& vc : tabs_) items.push_back(vc->tabBarItem());
  tabBar()->setItems(std::move(items));

  auto it = std::find(tabs_.begin(), tabs_.end(), previous);
  // The selection follows the previously selected screen to its new index, else falls to the first
  // tab, else to NoSelection when the list is empty. A screen moved from index 2 to index 0 stays
  // selected at 0.
  selected_ = tabs_.empty() ? NoSelection : it != tabs_.end() ? static_cast<std::size_t>(it - tabs_.begin()) : 0;
  tabBar()->setSelectedItem(selected_ == NoSelection ? nullptr : tabs_[selected_]->tabBarItem());
  // Before the view loads, loadView() shows the selection instead.
  if (isViewLoaded()) show();
  // Screens no longer among the tabs are let go once they are off screen.
  for (const auto& child : std::vector(childViewControllers())) {
    if (child == shown_ || std::find(tabs_.begin(), tabs_.end(), child) != tabs_.end()) continue;
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
  }
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
  // NoSelection is the largest size_t, so it fails this check and yields null.
  return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

void UITabBarController::setSelectedIndex(std::size_t index) {
  // An out-of-range index is ignored and changes nothing.
  if (index >= tabs_.size()) return;
  selected_ = index;
  tabBar()->setSelectedItem(tabs_[index]->tabBarItem());
  if (isViewLoaded()) show();
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
  auto it = std::find(tabs_.begin(), tabs_.end(), controller);
  if (it != tabs_.end()) setSelectedIndex(static_cast<std::size_t>(it - tabs_.begin()));
}

void UITabBarController::userSelectedIndex(std::size_t index) {
  if (index >= tabs_.size()) return;
  // Keeps this controller alive while the delegate runs.
  auto keep = shared_from_this();
  auto target = tabs_[index];
  auto d = delegate();
  // A veto stops everything, including the did-select callback.
  if (d && !d->tabBarController_shouldSelectViewController(*this, target)) return;
  if (index == selected_) {
    // Tapping the selected tab again pops a navigation stack to its root; other screens do
    // nothing, but did-select is still sent.
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(target)) nav->popToRootViewControllerAnimated(true);
  } else {
    setSelectedIndex(index);
  }
  if (d) d->tabBarController_didSelectViewController(*this, target);
}

void UITabBarController::show() {
  auto to = selectedViewController();
  auto from = shown_;
  // With no change, no swap or appearance callbacks happen.
  if (to == from) return;
  const auto swap = beginChildSwap(from, to, false);
  // The old view is detached only while it is still a subview of this view.
  if (from && from->isViewLoaded() && from->view()->superview() == view()) from->view()->removeFromSuperview();
  if (to) {
    auto v = to->view();
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Inserted below the bar so the bar stays drawn on top.
    view()->insertSubview_belowSubview(v, tabBar());
  }
  // Set before applyContentOverlay, which lays out and sets insets on shown_.
  shown_ = to;
  applyContentOverlay();
  endChildSwap(swap);
}

void UITabBarController::layoutShownView() {
  const auto bar = tabBar();
  layoutChildClearOfBar(shown_, *bar, bar->isTranslucent(), UIRectEdgeBottom);
}

void UITabBarController::applyContentOverlay() {
  if (!shown_) return;
  layoutShownView();
  UIEdgeInsets insets;
  // When automatic adjustment is off, the tab gets zero insets.
  if (automaticallyAdjustsScrollViewInsets()) {
    insets = contentOverlayInsets();
    const auto bar = tabBar();
    if (!bar->isHidden() && shown_->extendsUnderBar(UIRectEdgeBottom, bar->isTranslucent()))
      insets.bottom = bar->frame().size.height;
  }
  shown_->setContentOverlayInsets(insets);
}

void UITabBarController::loadView() {
  setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
  auto bar = tabBar();
  const CGRect b = view()->bounds();
  const CGFloat h = bar->bounds().size.height;
  // Puts the bar on the bottom edge of the new view, using the bar's own current height.
  bar->setFrame(CGRectMake(0, b.size.height - h, b.size.width, h));
  view()->addSubview(bar);
  // Shows the tab selected before the view existed.
  show();
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::appearanceChildren() const {
  // Appearance callbacks go to the shown tab only, never to hidden tabs.
  if (shown_) return {shown_};
  return {};
}
