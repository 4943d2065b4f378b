#pragma once
// The search controller: it owns a search bar, and while active it lies over
// the screen that defines the presentation context (the nearest one up from
// the bar, else the window's root screen) below the bar, which keeps taking
// touches, and shows its results screen there once there is text. Each change of the text, and becoming active,
// asks the results updater to update. Cancel, or a dismissal asked of the
// results screen, ends the search.

#include <memory>

#include "platform/ui/UISearchBar.h"
#include "platform/ui/UIViewController.h"

class UISearchController;

class UISearchResultsUpdating {
 public:
  virtual ~UISearchResultsUpdating() = default;
  virtual void updateSearchResultsForSearchController(UISearchController& searchController) = 0;
};

class UISearchControllerDelegate {
 public:
  virtual ~UISearchControllerDelegate() = default;
  virtual void willPresentSearchController(UISearchController&) {}
  virtual void didPresentSearchController(UISearchController&) {}
  virtual void willDismissSearchController(UISearchController&) {}
  virtual void didDismissSearchController(UISearchController&) {}
};

class UISearchController : public UIViewController, public UISearchBar::Listener {
 public:
  static std::shared_ptr<UISearchController> initWithSearchResultsController(
      const std::shared_ptr<UIViewController>& resultsController);
  explicit UISearchController(std::shared_ptr<UIViewController> resultsController);

  const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<UIViewController>& searchResultsController() const { return results_; }
  std::shared_ptr<UISearchResultsUpdating> searchResultsUpdater() const { return updater_.lock(); }
  void setSearchResultsUpdater(const std::shared_ptr<UISearchResultsUpdating>& u) { updater_ = u; }
  std::shared_ptr<UISearchControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UISearchControllerDelegate>& d) { delegate_ = d; }
  bool dimsBackgroundDuringPresentation() const { return dims_; }
  void setDimsBackgroundDuringPresentation(bool on) { dims_ = on; }
  bool hidesNavigationBarDuringPresentation() const { return hidesNavigationBar_; }
  void setHidesNavigationBarDuringPresentation(bool on) { hidesNavigationBar_ = on; }

  bool isActive() const { return active_; }
  void setActive(bool active);
  // The screen the search lies over while active.
  std::shared_ptr<UIViewController> presentationContext() const;

  void searchBarDidBeginEditing(UISearchBar&) override;
  void searchBarDidChangeText(UISearchBar&) override;
  void searchBarDidPressCancel(UISearchBar&) override;

 protected:
  void dismissWithoutPresentation(bool animated, std::function<void()> completion) override;

 private:
  void placeResults();

  std::shared_ptr<UISearchBar> searchBar_;
  std::shared_ptr<UIViewController> results_;
  std::weak_ptr<UISearchResultsUpdating> updater_;
  std::weak_ptr<UISearchControllerDelegate> delegate_;
  std::weak_ptr<UIViewController> context_;
  bool dims_ = true;
  bool hidesNavigationBar_ = true;
  bool active_ = false;
};
