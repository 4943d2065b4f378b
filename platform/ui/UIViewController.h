#pragma once
// A screen. Its view is made on first access (loadView, then viewDidLoad).
// Appearance callbacks follow the platform's order: when one screen replaces
// another, the old one's will-disappear, the new one's will-appear, then (when
// the transition completes) the old one's did-disappear and the new one's
// did-appear. A container forwards its own appearance to the children it
// shows; a plain screen's children appear and disappear as their views enter
// and leave a window while the parent is on screen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ContentInsetAdjustment.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITypes.h"

class UIView;
class UIScrollView;
class UINavigationItem;
class UITabBarItem;
class UINavigationController;
class UITabBarController;

enum class UIViewControllerAppearance { Disappeared, Appearing, Appeared, Disappearing };

class UIViewController : public UIResponder {
 public:
  UIViewController();
  ~UIViewController() override;
  UIViewController(const UIViewController&) = delete;
  UIViewController& operator=(const UIViewController&) = delete;

  std::shared_ptr<UIViewController> shared_from_this();
  std::weak_ptr<UIViewController> weak_from_this();

  // ---- View
  const std::shared_ptr<UIView>& view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(const std::shared_ptr<UIView>& view);
  // Makes the view: from the layout file named by nibName (which fills the
  // "view" outlet), else a plain view the size of the screen.
  virtual void loadView();
  const std::string& nibName() const { return nibName_; }
  void setNibName(std::string name) { nibName_ = std::move(name); }

  virtual void viewDidLoad() {}
  // Calls `appeared` after every screen's viewDidAppear, for the rest of the
  // run: for what the app does whenever a person comes to a screen (reading
  // again what it could not tell before), whichever screen it is.
  static void observeAppearances(std::function<void(UIViewController& appeared)> appeared);
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  // ---- Title and bar items (the title also names the navigation and tab bar items)
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  std::shared_ptr<UINavigationItem> navigationItem();
  std::shared_ptr<UITabBarItem> tabBarItem();
  void setTabBarItem(const std::shared_ptr<UITabBarItem>& item);

  // ---- Relations
  std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
  // The nearest navigation (tab bar) controller among the ancestors.
  std::shared_ptr<UINavigationController> navigationController() const;
  std::shared_ptr<UITabBarController> tabBarController() const;
  const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
  // Calls willMoveToParentViewController; the caller calls didMove.
  void addChildViewController(const std::shared_ptr<UIViewController>& child);
  // The caller calls willMove(nullptr) first; this calls didMove(nullptr).
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& /*parent*/) {}
  virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& /*parent*/) {}

  // ---- Presentation. Presenting is done by the top of this screen's
  // container chain, over the whole window; the presenter's screens get
  // disappear callbacks. Dismissing asked of the presented screen (or of a
  // screen inside it) goes to its presenter. Animated transitions complete on
  // the next run-loop turn, others at once; the completion runs after the
  // did-appear callbacks.
  void presentViewController_animated_completion(const std::shared_ptr<UIViewController>& controller, bool animated,
                                                 std::function<void()> completion = nullptr);
  void dismissViewControllerAnimated_completion(bool animated, std::function<void()> completion = nullptr);
  std::shared_ptr<UIViewController> presentedViewController() const;
  std::shared_ptr<UIViewController> presentingViewController() const;
  UIModalPresentationStyle modalPresentationStyle() const { return modalStyle_; }
  void setModalPresentationStyle(UIModalPresentationStyle s) { modalStyle_ = s; }
  UIModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(UIModalTransitionStyle s) { transitionStyle_ = s; }

  // ---- Appearance
  void beginAppearanceTransition_animated(bool isAppearing, bool animated);
  void endAppearanceTransition();
  virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
  UIViewControllerAppearance appearance() const { return appearance_; }

  // ---- Recorded flags
  // Takes effect at once when the view is loaded (see "Bars over the content").
  bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool on);
  // Which edges of the view reach under the container's bars (all by
  // default). A navigation controller starts a screen that does not reach
  // under its bar below it, a tab bar controller ends it above its tab bar,
  // the view's height shrinking by what the bar covers.
  std::uint32_t edgesForExtendedLayout() const { return edges_; }
  void setEdgesForExtendedLayout(std::uint32_t edges);
  bool extendedLayoutIncludesOpaqueBars() const { return includesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool on);
  bool definesPresentationContext() const { return definesContext_; }
  void setDefinesPresentationContext(bool on) { definesContext_ = on; }
  bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
  void setHidesBottomBarWhenPushed(bool on) { hidesBottomBar_ = on; }
  virtual bool shouldAutorotate() const { return true; }
  virtual std::uint32_t supportedInterfaceOrientations() const { return UIInterfaceOrientationMaskAllButUpsideDown; }
  virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }
  virtual bool prefersStatusBarHidden() const { return false; }

  std::shared_ptr<UIResponder> nextResponder() const override;

  // ---- Bars over the content. Views fill their container, so translucent
  // bars lie over them. A navigation or tab bar controller tells the screen
  // it shows how much of its view the bars cover: its own bar, plus what its
  // own container told it. A screen that adjusts its scroll view insets adds
  // that to the content and indicator insets of its content scroll view; a
  // container that does not tells its screens nothing, so they lay
  // themselves out. Other screens pass nothing on to their children.
  UIEdgeInsets contentOverlayInsets() const { return overlay_; }
  void setContentOverlayInsets(UIEdgeInsets insets);
  // The root view when it is a scroll view, else the root view's first
  // subview when that is one and not another screen's view.
  std::shared_ptr<UIScrollView> contentScrollView() const;
  // Applies the overlay again (a container passes it on again); runs at
  // every layout pass of the view.
  void updateContentOverlay();
  // Whether this screen's view reaches under a bar along `edge`: the edge is
  // extended and the bar translucent, or opaque bars are included.
  bool extendsUnderBar(UIRectEdge edge, bool barTranslucent) const;
  // For a container: makes `child`'s view (when it is this view's subview)
  // fill this view, less the part `bar` covers along `edge` (UIRectEdgeTop:
  // all above the bar's bottom; UIRectEdgeBottom: all below its top) while
  // the bar shows and the child does not reach under it.
  void layoutChildClearOfBar(const std::shared_ptr<UIViewController>& child, const UIView& bar, bool barTranslucent,
                             UIRectEdge edge);

  // ---- Used by views and containers.
  // The screen's root view entered (YES) or left a window.
  void rootViewWindowChanged(bool inWindow);
  // Runs `op` now, or after the presentation transition in flight.
  void afterTransition(std::function<void()> op);

 protected:
  // The children that receive this screen's forwarded appearance: by default
  // those whose views are inside this screen's view.
  virtual std::vector<std::shared_ptr<UIViewController>> appearanceChildren() const;
  // Containers that manage their children's appearance themselves answer NO.
  virtual bool forwardsAppearanceWhenChildViewsMove() const { return true; }
  // A plain screen adjusts its content scroll view; containers override this
  // to tell the screen they show.
  virtual void applyContentOverlay();

  // Replacing the shown child `from` by `to` inside a container: begin sends
  // the will-callbacks (as far as the container itself is on screen), end the
  // did-callbacks.
  struct ChildSwap {
    std::shared_ptr<UIViewController> from;
    std::shared_ptr<UIViewController> to;
    bool active = false;
    bool animated = false;
  };
  ChildSwap beginChildSwap(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                           bool animated);
  void endChildSwap(const ChildSwap& swap);
  // Dismissal asked of a screen that is not presented (nor inside one): a
  // screen that shows itself some other way (a search controller) ends that.
  virtual void dismissWithoutPresentation(bool /*animated*/, std::function<void()> /*completion*/) {}
  // A child taken in or let go by a container (no callbacks).
  void adoptChild(const std::shared_ptr<UIViewController>& child);
  void releaseChild(const std::shared_ptr<UIViewController>& child);

 private:
  std::shared_ptr<UIViewController> rootAncestor();
  void dismissPresented(bool animated, std::function<void()> completion);
  void finishTransition();
  void containerNeedsLayout();

  std::shared_ptr<UIView> view_;
  std::string nibName_;
  std::string title_;
  std::shared_ptr<UINavigationItem> navigationItem_;
  std::shared_ptr<UITabBarItem> tabBarItem_;
  std::weak_ptr<UIViewController> parent_;
  std::vector<std::shared_ptr<UIViewController>> children_;
  std::shared_ptr<UIViewController> presented_;
  std::weak_ptr<UIViewController> presenting_;
  bool inTransition_ = false;
  std::vector<std::function<void()>> afterTransition_;
  UIModalPresentationStyle modalStyle_ = UIModalPresentationStyle::FullScreen;
  UIModalTransitionStyle transitionStyle_ = UIModalTransitionStyle::CoverVertical;
  UIViewControllerAppearance appearance_ = UIViewControllerAppearance::Disappeared;
  bool appearanceAnimated_ = false;
  std::vector<std::weak_ptr<UIViewController>> forwarded_;
  bool adjustsInsets_ = true;
  UIEdgeInsets overlay_;
  ContentInsetAdjustment insetAdjustment_;
  std::uint32_t edges_ = UIRectEdgeAll;
  bool includesOpaqueBars_ = false;
  bool hidesBottomBar_ = false;
  bool definesContext_ = false;
};
