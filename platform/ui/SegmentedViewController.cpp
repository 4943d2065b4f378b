/*
 * Keeps a list of child controllers, a selected index and the one child whose view sits in the
 * container's view. setViewControllers and setSelectedIndex update the list, the index and the
 * segmented control. Only showSelected moves child views, always between beginChildSwap and
 * endChildSwap, and it runs only once the container's view is loaded, with viewWillAppear catching
 * up. The segmented control is made on first use and feeds its value changes back into
 * setSelectedIndex.
 */
#include "platform/ui/SegmentedViewController.h"

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIView.h"

std::shared_ptr<UISegmentedControl> SegmentedViewController::segmentedControl() {
  if (!control_) {
    control_ = std::make_shared<UISegmentedControl>(CGRectMake(0, 0, 230, 30));
    // The action holds the controller weakly, so the control it owns does not keep it alive; a
    // change after the controller is gone does nothing.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    control_->addTarget_action_forControlEvents(shared_from_this(), "segmentChanged", UIControlEventValueChanged,
                                                [weak](UIControl& sender) {
                                                  auto self = std::static_pointer_cast<SegmentedViewController>(weak.lock());
                                                  auto& control = static_cast<UISegmentedControl&>(sender);
                                                  if (self) self->setSelectedIndex(control.selectedSegmentIndex());
                                                });
  }
  return control_;
}

void SegmentedViewController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
  // Keeps this controller alive until the method returns, whatever the leaving children's
  // callbacks do.
  auto keep = shared_from_this();
  if (shown_) {
    // The shown child leaves first, with its disappearance callbacks, before the list holding it
    // is replaced.
    auto swap = beginChildSwap(shown_, nullptr, false);
    if (shown_->isViewLoaded()) shown_->view()->removeFromSuperview();
    endChildSwap(swap);
    shown_.reset();
  }
  for (const auto& old : children_) {
    // Each old child is told it is leaving before it is removed from this parent.
    old->willMoveToParentViewController(nullptr);
    old->removeFromParentViewController();
  }
  children_ = std::move(controllers);
  auto control = segmentedControl();
  control->removeAllSegments();
  for (const auto& child : children_) {
    addChildViewController(child);
    child->didMoveToParentViewController(shared_from_this());
    control->insertSegmentWithTitle_atIndex_animated(child->title(), control->numberOfSegments(), false);
  }
  selected_ = NoSelection;
  // An empty list selects nothing, which also clears the control's selection.
  setSelectedIndex(children_.empty() ? NoSelection : 0);
}

std::shared_ptr<UIViewController> SegmentedViewController::selectedViewController() const {
  if (selected_ < 0 || selected_ >= static_cast<NSInteger>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(selected_)];
}

void SegmentedViewController::setSelectedIndex(NSInteger index) {
  // Any index outside the list, too large as well as negative, becomes NoSelection instead of
  // failing.
  if (index < 0 || index >= static_cast<NSInteger>(children_.size())) index = NoSelection;
  selected_ = index;
  segmentedControl()->setSelectedSegmentIndex(index);
  // Before the view loads only the index changes; viewWillAppear shows the child later.
  if (isViewLoaded()) showSelected();
}

void SegmentedViewController::showSelected() {
  auto next = selectedViewController();
  // Choosing the child already shown does no swap and sends no appearance callbacks.
  if (next == shown_) return;
  auto keep = shared_from_this();
  auto swap = beginChildSwap(shown_, next, false);
  if (shown_ && shown_->isViewLoaded()) shown_->view()->removeFromSuperview();
  shown_ = next;
  if (next) {
    auto childView = next->view();
    // The child fills the container and resizes with it; viewDidLayoutSubviews sets the frame
    // again after each layout.
    childView->setFrame(view()->bounds());
    childView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(childView);
  }
  endChildSwap(swap);
}

std::vector<std::shared_ptr<UIViewController>> SegmentedViewController::appearanceChildren() const {
  // Only the shown child receives the container's appearance callbacks.
  if (!shown_) return {};
  return {shown_};
}

void SegmentedViewController::viewWillAppear(bool) {
  showSelected();
  auto tabs = tabBarController();
  auto item = tabs ? tabs->navigationItem() : navigationItem();
  item->setTitleView(segmentedControl());
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(false, false);
}

void SegmentedViewController::viewDidLayoutSubviews() {
  if (shown_ && shown_->isViewLoaded()) shown_->view()->setFrame(view()->bounds());
}
