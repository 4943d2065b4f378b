/*
 * Ties a view tree to the application. Showing the window registers it with UIApplication and
 * drives the root controller's appearance callbacks. Swapping roots while the window is shown
 * brackets the change with those same callbacks. Touches go to a TouchDispatcher that the window
 * owns. Methods that pass the window on use shared_from_this, so the window must be owned by a
 * shared_ptr.
 */
#include "platform/ui/UIWindow.h"

#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"

std::shared_ptr<UIWindow> UIWindow::initWithFrame(const CGRect& frame) { return std::make_shared<UIWindow>(frame); }

UIWindow::UIWindow(const CGRect& frame) : UIView(frame), touches_(std::make_unique<TouchDispatcher>()) {
  // Calls the base setter, so starting hidden neither registers the window nor sends appearance
  // callbacks.
  UIView::setHidden(true);
}

UIWindow::~UIWindow() = default;

void UIWindow::recordShownText(const std::string& kind, const std::string& text) {
  shownTexts_.push_back({kind, text});
  // Counts every text, so after 70 records with no take the deque holds the newest 64 while the
  // count reads 70.
  ++shownTextsRecorded_;
  while (shownTexts_.size() > kShownTextsKept) shownTexts_.pop_front();
}

std::vector<UIWindow::ShownText> UIWindow::takeShownTexts() {
  std::vector<ShownText> taken(shownTexts_.begin(), shownTexts_.end());
  shownTexts_.clear();
  return taken;
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
  if (controller == root_) return;
  const bool showing = !isHidden();
  if (auto old = root_) {
    if (showing) old->beginAppearanceTransition_animated(false, false);
    // Only a loaded view that still sits in this window is removed, so no view is loaded just to
    // be dropped.
    if (old->isViewLoaded() && old->view()->superview().get() == this) old->view()->removeFromSuperview();
    root_.reset();
    if (showing) old->endAppearanceTransition();
  }
  root_ = controller;
  if (!controller) return;
  auto view = controller->view();
  view->setFrame(bounds());
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  if (showing) controller->beginAppearanceTransition_animated(true, false);
  // Index 0 puts the root view beneath any other subviews of the window.
  insertSubview_atIndex(view, 0);
  if (showing) controller->endAppearanceTransition();
}

void UIWindow::makeKeyAndVisible() {
  makeKeyWindow();
  setHidden(false);
}

void UIWindow::makeKeyWindow() {
  UIApplication::sharedApplication().setKeyWindow(std::static_pointer_cast<UIWindow>(shared_from_this()));
}

bool UIWindow::isKeyWindow() const { return UIApplication::sharedApplication().keyWindow().get() == this; }

void UIWindow::setHidden(bool hidden) {
  const bool was = isHidden();
  UIView::setHidden(hidden);
  if (was == hidden) return;
  if (!hidden) UIApplication::sharedApplication().addWindow(std::static_pointer_cast<UIWindow>(shared_from_this()));
  if (!root_) return;
  root_->beginAppearanceTransition_animated(!hidden, false);
  root_->endAppearanceTransition();
}

std::shared_ptr<UIView> UIWindow::touchDown(CGPoint point, int tapCount) {
  return touches_->touchDown(std::static_pointer_cast<UIWindow>(shared_from_this()), point, tapCount);
}

void UIWindow::touchMove(CGPoint point) { touches_->touchMove(point); }

void UIWindow::touchUp(CGPoint point) { touches_->touchUp(point); }

void UIWindow::touchCancel() { touches_->touchCancel(); }

void UIWindow::endTapSequence() { touches_->endTapSequence(); }

bool UIWindow::isTouching() const { return touches_->isTouching(); }
