#pragma once
// The older search controller: it follows a search bar over a contents
// screen. Editing the bar makes it active; while active with some text, its
// results table lies over the contents screen below the bar and reloads at
// each change of the text (unless the delegate says not to). Cancel clears
// the text and ends the search.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UISearchBar.h"

class UISearchDisplayController;
class UITableView;
class UITableViewDataSource;
class UITableViewDelegate;
class UIViewController;

class UISearchDisplayDelegate {
 public:
  virtual ~UISearchDisplayDelegate() = default;
  virtual void searchDisplayControllerWillBeginSearch(UISearchDisplayController&) {}
  virtual void searchDisplayControllerDidBeginSearch(UISearchDisplayController&) {}
  virtual void searchDisplayControllerWillEndSearch(UISearchDisplayController&) {}
  virtual void searchDisplayControllerDidEndSearch(UISearchDisplayController&) {}
  // Reload when not answered.
  virtual std::optional<bool> searchDisplayController_shouldReloadTableForSearchString(UISearchDisplayController&,
                                                                                       const std::string&) {
    return std::nullopt;
  }
};

class UISearchDisplayController : public UISearchBar::Listener,
                                  public std::enable_shared_from_this<UISearchDisplayController> {
 public:
  static std::shared_ptr<UISearchDisplayController> initWithSearchBar_contentsController(
      const std::shared_ptr<UISearchBar>& searchBar, const std::shared_ptr<UIViewController>& contentsController);
  UISearchDisplayController(std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<UIViewController>& contents);

  const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
  std::shared_ptr<UIViewController> searchContentsController() const { return contents_.lock(); }
  // Made on first use, with the results data source and delegate.
  std::shared_ptr<UITableView> searchResultsTableView();
  void setSearchResultsDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
  void setSearchResultsDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);
  std::shared_ptr<UISearchDisplayDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UISearchDisplayDelegate>& d) { delegate_ = d; }

  bool isActive() const { return active_; }
  void setActive(bool active) { setActive_animated(active, false); }
  void setActive_animated(bool active, bool animated);
  // Whether the results table is on screen.
  bool isShowingResults() const;

  void searchBarDidBeginEditing(UISearchBar&) override;
  void searchBarDidChangeText(UISearchBar&) override;
  void searchBarDidPressCancel(UISearchBar&) override;

 private:
  void showResults(bool show);

  std::shared_ptr<UISearchBar> searchBar_;
  std::weak_ptr<UIViewController> contents_;
  std::shared_ptr<UITableView> resultsTable_;
  std::weak_ptr<UITableViewDataSource> resultsDataSource_;
  std::weak_ptr<UITableViewDelegate> resultsDelegate_;
  std::weak_ptr<UISearchDisplayDelegate> delegate_;
  bool active_ = false;
};
