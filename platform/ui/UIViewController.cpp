/*
 * Implements a screen controller: its view made on first access, its bar items, parent and child
 * links, modal presentation, and the appearance states that drive the will and did callbacks.
 * Presenting and dismissing are handled by the root of the container chain. During an animated
 * transition inTransition_ is set, and requests that arrive meanwhile wait in afterTransition_
 * until finishTransition replays them. Appearance moves Disappeared, Appearing, Appeared,
 * Disappearing; each begin records in forwarded_ the children it told, and the matching end
 * completes those. The bar setters store flags, then reapply the inset adjustment or ask the
 * container's view to lay out again.
 */
#include "platform/ui/UIViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

using Appearance = UIViewControllerAppearance;

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() {
  // Clears the back-links that the view and each child keep to this controller.
  if (view_) view_->setOwningViewController({});
  for (auto& child : children_) child->parent_.reset();
}

std::shared_ptr<UIViewController> UIViewController::shared_from_this() {
  // The base holds the ownership record; the downcast is valid because this object is a
  // UIViewController.
  return std::static_pointer_cast<UIViewController>(UIResponder::shared_from_this());
}

std::weak_ptr<UIViewController> UIViewController::weak_from_this() {
  return std::static_pointer_cast<UIViewController>(UIResponder::weak_from_this().lock());
}

// ---- View

const std::shared_ptr<UIView>& UIViewController::view() {
  if (!view_) {
    // loadView may fill view_ from a nib or leave it empty; an empty result gets a plain
    // screen-sized view, and viewDidLoad runs only after a view exists.
    loadView();
    if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(const std::shared_ptr<UIView>& view) {
  // The replaced view stops naming this controller before the new view is claimed.
  if (view_) view_->setOwningViewController({});
  view_ = view;
  if (view_) view_->setOwningViewController(weak_from_this());
}

void UIViewController::loadView() {
  // Returns early only when a nib name is set and loading succeeded; a failed load falls through
  // to the plain view.
  if (!nibName_.empty() && UINib::loadViewOfController(*this)) return;
  setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
}

// ---- Title and items

void UIViewController::setTitle(const std::string& title) {
  title_ = title;
  // The navigation item is made here if needed, but the tab bar item is updated only if it exists;
  // one made later takes title_ then.
  navigationItem()->setTitle(title);
  if (tabBarItem_) tabBarItem_->setTitle(title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = UINavigationItem::initWithTitle(title_);
  return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
  // Made on first request with the current title and no images.
  if (!tabBarItem_) tabBarItem_ = UITabBarItem::initWithTitle_image_selectedImage(title_, nullptr, nullptr);
  return tabBarItem_;
}

void UIViewController::setTabBarItem(const std::shared_ptr<UITabBarItem>& item) { tabBarItem_ = item; }

// ---- Relations

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
  // Starts at the parent, so the controller itself is never matched; the nearest ancestor of that
  // type wins over outer ones.
  for (auto p = parentViewController(); p; p = p->parentViewController())
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
  return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
  for (auto p = parentViewController(); p; p = p->parentViewController())
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(p)) return tabs;
  return nullptr;
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
  // Ignores a null child, this controller itself, and a child that already belongs here.
  if (!child || child.get() == this || child->parentViewController().get() == this) return;
  // A child with another parent leaves it first, which sends that move's didMove(nullptr).
  if (child->parentViewController()) child->removeFromParentViewController();
  // willMove runs before the child is linked into children_.
  child->willMoveToParentViewController(shared_from_this());
  adoptChild(child);
}

void UIViewController::removeFromParentViewController() {
  auto parent = parentViewController();
  if (!parent) return;
  // The parent's children_ may hold the last owner; without this, erasing the entry could destroy
  // this object mid-call.
  auto self = shared_from_this();
  parent->releaseChild(self);
  didMoveToParentViewController(nullptr);
}

void UIViewController::adoptChild(const std::shared_ptr<UIViewController>& child) {
  children_.push_back(child);
  child->parent_ = weak_from_this();
}

void UIViewController::releaseChild(const std::shared_ptr<UIViewController>& child) {
  // Erases every occurrence; the weak parent link is cleared only if it still points here, so a
  // child already linked to another parent keeps that link.
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  if (child->parent_.lock().get() == this) child->parent_.reset();
}

std::shared_ptr<UIViewController> UIViewController::rootAncestor() {
  auto top = shared_from_this();
  while (auto p = top->parentViewController()) top = p;
  return top;
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
  // The responder chain continues to the view's superview, not the parent controller; with no view
  // loaded it ends here.
  return view_ ? std::static_pointer_cast<UIResponder>(view_->superview()) : nullptr;
}

// ---- Bars over the content

void UIViewController::setAutomaticallyAdjustsScrollViewInsets(bool on) {
  // The same value is ignored; with no view loaded the flag is only stored.
  if (adjustsInsets_ == on) return;
  adjustsInsets_ = on;
  if (view_) updateContentOverlay();
}

void UIViewController::setContentOverlayInsets(UIEdgeInsets insets) {
  // Stored and applied at once, even when the insets are unchanged.
  overlay_ = insets;
  updateContentOverlay();
}

std::shared_ptr<UIScrollView> UIViewController::contentScrollView() const {
  if (!view_) return nullptr;
  if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view_)) return scroll;
  const auto& subviews = view_->subviews();
  // Only the first subview is considered, and not when it is another controller's root view, so a
  // child screen's scroll view is left to that child.
  if (subviews.empty() || subviews.front()->owningViewController()) return nullptr;
  return std::dynamic_pointer_cast<UIScrollView>(subviews.front());
}

void UIViewController::updateContentOverlay() {
  // keep holds a strong reference for the duration of applyContentOverlay; it is empty when no
  // shared_ptr owns this object.
  auto keep = weak_from_this().lock();
  applyContentOverlay();
}

void UIViewController::applyContentOverlay() {
  // Passes the stored overlay when adjusting is on and zero insets otherwise; contentScrollView
  // may be null.
  insetAdjustment_.apply(contentScrollView(), adjustsInsets_ ? overlay_ : UIEdgeInsets{});
}

bool UIViewController::extendsUnderBar(UIRectEdge edge, bool barTranslucent) const {
  // Example: edges_ all, opaque bar, includesOpaqueBars_ false gives false, so the view is kept
  // clear of the bar; a translucent bar gives true.
  return (edges_ & edge) != 0 && (barTranslucent || includesOpaqueBars_);
}

void UIViewController::setEdgesForExtendedLayout(std::uint32_t edges) {
  edges_ = edges;
  // The container positions this view during its layout pass, so the setter asks the superview to
  // lay out instead of moving the view.
  containerNeedsLayout();
}

void UIViewController::setExtendedLayoutIncludesOpaqueBars(bool on) {
  includesOpaqueBars_ = on;
  containerNeedsLayout();
}

// The container places this screen's view at its next layout pass.
void UIViewController::containerNeedsLayout() {
  // Nothing happens before the view loads or while it has no superview.
  if (!view_) return;
  if (auto holder = view_->superview()) holder->setNeedsLayout();
}

void UIViewController::layoutChildClearOfBar(const std::shared_ptr<UIViewController>& child, const UIView& bar,
                                             bool barTranslucent, UIRectEdge edge) {
  // Returns when either view is unloaded, so this never forces a load.
  if (!child || !isViewLoaded() || !child->isViewLoaded()) return;
  const auto v = child->view();
  // Only a child view placed directly in this view is laid out.
  if (v->superview() != view()) return;
  const CGRect bounds = view()->bounds();
  CGRect frame = bounds;
  // A hidden bar, or a child that reaches under it, leaves the full bounds.
  if (!bar.isHidden() && !child->extendsUnderBar(edge, barTranslucent)) {
    const CGRect barFrame = bar.frame();
    if (edge == UIRectEdgeTop) {
      // Example: bounds y 0 to 800 and a bar at y 20 with height 44 give a bar bottom of 64,
      // inside the bounds, so the frame starts at 64 with height 736.
      const CGFloat top = std::clamp(CGRectGetMaxY(barFrame), CGRectGetMinY(bounds), CGRectGetMaxY(bounds));
      frame.origin.y = top;
      frame.size.height = CGRectGetMaxY(bounds) - top;
    } else if (edge == UIRectEdgeBottom) {
      // Example: bounds y 0 to 800 and a bar whose top is at 751 give height 751 with the origin
      // unchanged; other edges keep the full bounds.
      const CGFloat bottom = std::clamp(CGRectGetMinY(barFrame), CGRectGetMinY(bounds), CGRectGetMaxY(bounds));
      frame.size.height = bottom - CGRectGetMinY(bounds);
    }
  }
  v->setFrame(frame);
}

// ---- Presentation

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
  const UIViewController* top = this;
  std::shared_ptr<UIViewController> hold;
  // Presentation state is kept on the root of the container chain; hold keeps each ancestor alive
  // while top points at it.
  while (auto p = top->parentViewController()) {
    hold = p;
    top = hold.get();
  }
  return top->presented_;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
  const UIViewController* top = this;
  std::shared_ptr<UIViewController> hold;
  while (auto p = top->parentViewController()) {
    hold = p;
    top = hold.get();
  }
  // presenting_ is weak, so a presenter that is gone reads as null.
  return top->presenting_.lock();
}

void UIViewController::afterTransition(std::function<void()> op) {
  // Operations wait only while an animated transition is in flight; queued ones run in order in
  // finishTransition.
  if (inTransition_)
    afterTransition_.push_back(std::move(op));
  else
    op();
}

void UIViewController::finishTransition() {
  // The flag is cleared first so each replay runs as a new request; the queue is moved out because
  // a replay may start another animated transition and enqueue again.
  inTransition_ = false;
  auto ops = std::move(afterTransition_);
  // Leaves the moved-from queue empty for new entries.
  afterTransition_.clear();
  for (auto& op : ops) op();
}

namespace {

// Runs `finish` now, or on the next run-loop turn for an animated transition,
// keeping `owner` marked as busy meanwhile.
void runTransition(const std::shared_ptr<UIViewController>& owner, bool animated, std::function<void()> finish,
                   const std::function<void(UIViewController&)>& done) {
  // Not animated: finish and done both run before this returns.
  if (!animated) {
    finish();
    done(*owner);
    return;
  }
  // finish runs even if the owner is gone, but done, which clears inTransition_, runs only on a
  // living owner.
  NSRunLoop::mainRunLoop().performBlock([weak = std::weak_ptr<UIViewController>(owner), finish = std::move(finish), done] {
    finish();
    if (auto o = weak.lock()) done(*o);
  });
}

bool coversPresenter(const UIViewController& presented) {
  const auto style = presented.modalPresentationStyle();
  // Only the covering styles take the presenter's view out; OverFullScreen and Custom leave it in
  // the window beneath.
  return style != UIModalPresentationStyle::OverFullScreen && style != UIModalPresentationStyle::Custom;
}

}  // namespace

void UIViewController::presentViewController_animated_completion(const std::shared_ptr<UIViewController>& controller,
                                                                 bool animated, std::function<void()> completion) {
  if (!controller) return;
  // The topmost ancestor presents, so a screen inside a container presents over the whole
  // container.
  auto presenter = rootAncestor();
  // A request during an animated transition is replayed after it ends; it is dropped if this
  // screen is gone by then.
  if (presenter->inTransition_) {
    presenter->afterTransition_.push_back(
        [weak = weak_from_this(), controller, animated, completion] {
          if (auto self = weak.lock()) self->presentViewController_animated_completion(controller, animated, completion);
        });
    return;
  }
  // A root presents one screen at a time.
  if (presenter->presented_) {
    LOG_WARN("present ignored: the screen is already presenting another");
    return;
  }
  // Refuses a child of another controller, a screen already presented, and the presenter itself.
  if (controller->parentViewController() || controller->presentingViewController() || controller == presenter) {
    LOG_WARN("present ignored: the screen is already shown elsewhere");
    return;
  }
  // The presenter's view must already be loaded and in a window; it is not loaded just for this
  // check.
  auto window = presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
  if (!window) {
    LOG_WARN("present ignored: the presenting screen is not in a window");
    return;
  }
  // presented_ owns the presented screen; presenting_ points back weakly.
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  // Loading here makes viewDidLoad run before any appearance callback.
  auto presentedView = controller->view();
  presentedView->setFrame(window->bounds());
  presentedView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

  // Order: the presenter's will-disappear, the presented screen's will-appear, then its view
  // enters the window.
  presenter->beginAppearanceTransition_animated(false, animated);
  controller->beginAppearanceTransition_animated(true, animated);
  window->addSubview(presentedView);
  // Only an animated transition marks the presenter busy.
  presenter->inTransition_ = animated;
  std::weak_ptr<UIViewController> weakPresenter = presenter;
  runTransition(
      presenter, animated,
      [weakPresenter, window, controller, completion] {
        auto p = weakPresenter.lock();
        // The presenter's view is removed only for a covering style and only if it is still
        // directly in that window.
        if (p && coversPresenter(*controller) && p->isViewLoaded() && p->view()->superview() == window)
          p->view()->removeFromSuperview();
        // The presenter's did-disappear comes before the presented screen's did-appear; the
        // completion runs last.
        if (p) p->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion) completion();
      },
      [](UIViewController& owner) { owner.finishTransition(); });
}

void UIViewController::dismissViewControllerAnimated_completion(bool animated, std::function<void()> completion) {
  auto root = rootAncestor();
  // A root that presents dismisses what it presents; a presented root asks its presenter;
  // otherwise dismissWithoutPresentation handles it.
  if (root->presented_) return root->dismissPresented(animated, std::move(completion));
  if (auto presenter = root->presenting_.lock()) return presenter->dismissPresented(animated, std::move(completion));
  root->dismissWithoutPresentation(animated, std::move(completion));
}

void UIViewController::dismissPresented(bool animated, std::function<void()> completion) {
  // Queued like a presentation request, and dropped if this screen is gone.
  if (inTransition_) {
    afterTransition_.push_back([weak = weak_from_this(), animated, completion] {
      if (auto self = weak.lock()) self->dismissPresented(animated, completion);
    });
    return;
  }
  auto presented = presented_;
  if (!presented) return;
  // A screen presented by the presented one is dismissed first, without animation, so the chain
  // unwinds from the top.
  if (presented->presented_) presented->dismissPresented(false, nullptr);
  auto presentedView = presented->view();
  auto window = presentedView->window();

  presented->beginAppearanceTransition_animated(false, animated);
  beginAppearanceTransition_animated(true, animated);
  // A presenter view that was taken out returns to the window below the presented view, sized to
  // the window, before the transition runs.
  if (window && isViewLoaded() && !view()->window()) {
    view()->setFrame(window->bounds());
    window->insertSubview_belowSubview(view(), presentedView);
  }
  inTransition_ = animated;
  std::weak_ptr<UIViewController> weakSelf = weak_from_this();
  runTransition(
      shared_from_this(), animated,
      [weakSelf, presented, presentedView, completion] {
        // The captured pointers keep the presented screen and its view alive until this runs, even
        // if the presenter is gone.
        presentedView->removeFromSuperview();
        auto self = weakSelf.lock();
        // Reset only if it is still the same screen, so a presentation set in the meantime stays.
        if (self && self->presented_ == presented) self->presented_.reset();
        presented->presenting_.reset();
        presented->endAppearanceTransition();
        if (self) self->endAppearanceTransition();
        if (completion) completion();
      },
      [](UIViewController& owner) { owner.finishTransition(); });
}

// ---- Appearance

namespace {

std::vector<std::function<void(UIViewController&)>>& appearanceObservers() {
  // Made on first use; observers are only ever appended, never removed.
  static NoDestructor<std::vector<std::function<void(UIViewController&)>>> observers;
  return *observers;
}

}  // namespace

void UIViewController::observeAppearances(std::function<void(UIViewController& appeared)> appeared) {
  appearanceObservers().push_back(std::move(appeared));
}

void UIViewController::beginAppearanceTransition_animated(bool isAppearing, bool animated) {
  // A repeated begin in the same direction is ignored, so a child reached both by forwarding and
  // by window changes is told once.
  if (isAppearing && (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)) return;
  if (!isAppearing && (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)) return;
  auto keep = shared_from_this();
  // Loads the view so viewDidLoad comes before the will-callback.
  view();
  appearance_ = isAppearing ? Appearance::Appearing : Appearance::Disappearing;
  appearanceAnimated_ = animated;
  if (isAppearing)
    viewWillAppear(animated);
  else
    viewWillDisappear(animated);
  // Rebuilt on each begin with the children told now; endAppearanceTransition completes those
  // children.
  forwarded_.clear();
  if (!shouldAutomaticallyForwardAppearanceMethods()) return;
  for (const auto& child : appearanceChildren()) {
    forwarded_.push_back(child);
    child->beginAppearanceTransition_animated(isAppearing, animated);
  }
}

void UIViewController::endAppearanceTransition() {
  // Callbacks may drop the last outside owner; keep holds this object until the end.
  auto keep = shared_from_this();
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
    // An observer may add another while told: each is told from a copy.
    const auto observers = appearanceObservers();
    for (const auto& appeared : observers) appeared(*this);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    // An end without a matching begin is ignored and does not reach the children.
    return;
  }
  // Moved out before the calls, so entries pushed while they run are not completed by this call.
  auto forwarded = std::move(forwarded_);
  forwarded_.clear();
  for (const auto& w : forwarded)
    if (auto child = w.lock()) child->endAppearanceTransition();
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::appearanceChildren() const {
  std::vector<std::shared_ptr<UIViewController>> shown;
  if (!view_) return shown;
  for (const auto& child : children_)
    if (child->isViewLoaded() && child->view_->isDescendantOfView(view_.get())) shown.push_back(child);
  return shown;
}

void UIViewController::rootViewWindowChanged(bool inWindow) {
  auto parent = parentViewController();
  // Acts only when the parent forwards appearance both ways.
  if (!parent || !parent->forwardsAppearanceWhenChildViewsMove() ||
      !parent->shouldAutomaticallyForwardAppearanceMethods())
    return;
  if (inWindow) {
    // Entering a window matters only to a Disappeared child.
    if (appearance_ != Appearance::Disappeared) return;
    if (parent->appearance_ == Appearance::Appeared) {
      // Parent already on screen: the child goes through will-appear and did-appear at once,
      // without animation.
      beginAppearanceTransition_animated(true, false);
      endAppearanceTransition();
    } else if (parent->appearance_ == Appearance::Appearing) {
      // Parent still appearing: the child takes the parent's animation flag and joins forwarded_,
      // so the parent's end completes it.
      beginAppearanceTransition_animated(true, parent->appearanceAnimated_);
      parent->forwarded_.push_back(weak_from_this());
    }
  } else if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) {
    // Leaving a window ends the child's appearance at once, without animation.
    beginAppearanceTransition_animated(false, false);
    endAppearanceTransition();
  }
}

UIViewController::ChildSwap UIViewController::beginChildSwap(const std::shared_ptr<UIViewController>& from,
                                                              const std::shared_ptr<UIViewController>& to,
                                                              bool animated) {
  ChildSwap swap{from, to, false, animated};
  if (to) to->view();  // the incoming screen loads before anyone hears of the change
  // Container on screen: both will-callbacks run now; active makes endChildSwap send the
  // did-callbacks.
  if (appearance_ == Appearance::Appeared) {
    if (from) from->beginAppearanceTransition_animated(false, animated);
    if (to) to->beginAppearanceTransition_animated(true, animated);
    swap.active = true;
  } else if (appearance_ == Appearance::Appearing) {
    // Container still appearing: from finishes disappearing at once and leaves forwarded_, while
    // to joins it so the container's own end completes it; active stays false.
    if (from) {
      from->beginAppearanceTransition_animated(false, false);
      from->endAppearanceTransition();
      forwarded_.erase(std::remove_if(forwarded_.begin(), forwarded_.end(),
                                      [&](const auto& w) { return w.lock() == from; }),
                       forwarded_.end());
    }
    if (to) {
      to->beginAppearanceTransition_animated(true, appearanceAnimated_);
      forwarded_.push_back(to);
    }
  }
  // A container off screen sends no callbacks and returns an inactive swap.
  return swap;
}

void UIViewController::endChildSwap(const ChildSwap& swap) {
  if (!swap.active) return;
  // Disappearing ends before appearing, as in the will-callbacks.
  if (swap.from) swap.from->endAppearanceTransition();
  if (swap.to) swap.to->endAppearanceTransition();
}
