#pragma once
// The country and area-code picker: the bundle's "country" list (index
// letters to "name+code" entries) as one table section per letter, with a
// section index and a search bar that filters the entries. A picked row goes
// back to the opener as a CountryAndAreaCode through setSecondData, and the
// picker pops itself. Built in code, with a navigation bar of its own (the
// root stack's bar is hidden while the picker shows).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/SecondViewControllerDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UINavigationBar;
class UISearchBar;
class UITableView;
class UIToolbar;

class PickCountryTableViewController : public UIViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public UISearchBarDelegate {
 public:
  static constexpr const char* kCellIdentifier = "SectionsTableIdentifier";
  static constexpr CGFloat kBarHeight = 44;

  static std::shared_ptr<PickCountryTableViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Rebuilds the shown list and keys from the full list.
  void resetSearch();
  // Keeps the entries that contain the term (without the blanks at its
  // ends), ignoring case, and reloads; a term of blanks keeps every entry.
  void handleSearchForTerm(const std::string& term);
  // Leaves the sections and entries that hold `term`, in any case.
  void keepEntriesWith(const std::string& term);
  // Pops the picker (the back button, and the end of a selection).
  void clickLeftButton();

  std::shared_ptr<SecondViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<SecondViewControllerDelegate>& delegate) { delegate_ = delegate; }

  // Kept, never shown.
  void setAreaArray(const Value& areaArray) { areaArray_ = areaArray; }
  std::shared_ptr<UIToolbar> toolBar() const { return toolBar_; }
  void setToolBar(const std::shared_ptr<UIToolbar>& toolBar) { toolBar_ = toolBar; }

  std::shared_ptr<UITableView> table() const { return table_; }
  std::shared_ptr<UISearchBar> search() const { return search_; }
  std::shared_ptr<UINavigationBar> bar() const { return bar_; }
  // The section keys as shown: the search magnifier first while unfiltered.
  const std::vector<std::string>& keys() const { return keys_; }
  const Value& names() const { return names_; }
  bool isSearching() const { return isSearching_; }

  // Table data source and delegate.
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<std::string> tableView_titleForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView& tableView) override;
  std::optional<NSInteger> tableView_sectionForSectionIndexTitle_atIndex(UITableView& tableView,
                                                                         const std::string& title,
                                                                         NSInteger index) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // Search bar delegate.
  void searchBarTextDidBeginEditing(UISearchBar& searchBar) override;
  void searchBar_textDidChange(UISearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(UISearchBar& searchBar) override;
  void searchBarCancelButtonClicked(UISearchBar& searchBar) override;

 private:
  // The entries of a shown section (none for the magnifier).
  const Value* entries(NSInteger section) const;

  std::shared_ptr<UINavigationBar> bar_;
  std::shared_ptr<UISearchBar> search_;
  std::shared_ptr<UITableView> table_;
  std::shared_ptr<UIToolbar> toolBar_;
  Value allNames_ = Value::object();
  Value names_ = Value::object();
  Value areaArray_ = Value::array();
  std::vector<std::string> keys_;
  bool isSearching_ = false;
  std::weak_ptr<SecondViewControllerDelegate> delegate_;
};
