#pragma once
// The person picker: everyone the signed-in user follows, in A-Z sections
// with a side index (Chinese names by the Mandarin initial of their first
// character), and a search field that filters by name. A pick hands
// `selectedInfo` {"title", "user_id"} to the delegate, which closes the
// picker; "取消" closes it without a pick.
//
// Caller use:
//   auto picker = SearchTableViewController::initWithStyle(UITableViewStyle::Plain);
//   picker->setDeleagte(self);              // held weakly
//   picker->setTitle("@联系人");
//   presentViewController(UINavigationController::initWithRootViewController(picker), true);
//
// The list comes from the preference "followList" when it holds entries,
// else from the server (SjUserCenter/new_follow_list, asked as one page;
// a server that pages it smaller is read page by page up to the last it
// says, the spinner turning until then) when the view loads. A list that could not be read leaves
// "加载失败，点此重试" while nobody is listed; a tap on it asks again.

#include <memory>
#include <vector>

#include "app/base/server/ServerOperation.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "app/publishing/NameIndex.h"
#include "app/publishing/ResultTableController.h"
#include "app/publishing/SearchTableViewControllerDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UISearchController.h"
#include "platform/ui/UITableViewController.h"

class UIActivityIndicatorView;

class SearchTableViewController : public UITableViewController,
                                  public UISearchBarDelegate,
                                  public UISearchControllerDelegate,
                                  public UISearchResultsUpdating {
 public:
  static constexpr const char* kCellIdentifier = "cell";
  static constexpr const char* kFollowListPreference = "followList";

  static std::shared_ptr<SearchTableViewController> initWithStyle(UITableViewStyle style);
  explicit SearchTableViewController(UITableViewStyle style) : UITableViewController(style) {}

  std::shared_ptr<SearchTableViewControllerDelegate> deleagte() const { return deleagte_.lock(); }
  void setDeleagte(const std::shared_ptr<SearchTableViewControllerDelegate>& d) { deleagte_ = d; }
  // The last pick; null until the user picks someone.
  const Value& selectedInfo() const { return selectedInfo_; }
  const std::vector<std::vector<NameIndex>>& sortedSectionArray() const { return sortedSectionArray_; }
  // The entries in the server's order, each {"title", "user_id"}.
  const std::vector<Value>& entries() const { return entries_; }
  const std::shared_ptr<UISearchController>& searchController() const { return searchController_; }
  const std::shared_ptr<ResultTableController>& resultsTableController() const { return resultsTableController_; }
  const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
  bool searchControllerWasActive() const { return searchControllerWasActive_; }
  void setSearchControllerWasActive(bool on) { searchControllerWasActive_ = on; }
  bool searchControllerSearchFieldWasFirstResponder() const { return searchFieldWasFirstResponder_; }
  void setSearchControllerSearchFieldWasFirstResponder(bool on) { searchFieldWasFirstResponder_ = on; }

  // The left button "取消": closes the picker without a pick.
  void dismiss();
  // Rebuilds the sections from the entries list.
  void setIndex();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& path) override;
  std::optional<std::string> tableView_titleForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView& tableView) override;
  std::optional<NSInteger> tableView_sectionForSectionIndexTitle_atIndex(UITableView& tableView,
                                                                         const std::string& title,
                                                                         NSInteger index) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& path) override;

  void updateSearchResultsForSearchController(UISearchController& searchController) override;
  void searchBarSearchButtonClicked(UISearchBar& searchBar) override;

  // Entries whose title holds every blank-separated word of the text,
  // ignoring case; everything for a blank text.
  static std::vector<Value> filter(const std::vector<Value>& entries, const std::string& searchText);

 private:
  void loadFollowList();
  void requestFollowPage(const ListPaging::Read& read);
  // A page of the follow list read, or nothing and the refusal's text.
  void takeFollowPage(const ListPaging::Read& read, std::optional<ServerOperation::RecordPage> page,
                      const std::string& refusal);
  void stopSpinner();
  void setUpSearch();
  bool isMainTable(const UITableView& tableView);

  std::weak_ptr<SearchTableViewControllerDelegate> deleagte_;
  Value selectedInfo_;
  std::vector<Value> entries_;
  std::vector<std::vector<NameIndex>> sortedSectionArray_;
  std::shared_ptr<UISearchController> searchController_;
  std::shared_ptr<ResultTableController> resultsTableController_;
  std::shared_ptr<UIActivityIndicatorView> spinner_;
  bool searchControllerWasActive_ = false;
  bool searchFieldWasFirstResponder_ = false;
  // Shows while nobody is listed and the list could not be read; a tap asks again.
  ListFailureLine followListRead_{ListReadState::kFailedTapLine};
  // The whole list asked in one page; a server saying more pages than this
  // is read no further.
  static constexpr int kFollowListLimit = 100000;
  static constexpr int kMostFollowPages = 500;
  ListPaging followPaging_{kFollowListLimit};
};
