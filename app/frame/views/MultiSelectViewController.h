#pragma once
// The contact multi-select picker ("选择联系人"), presented inside a
// navigation controller: the caller's people in sections by the Latin
// initial of their names (A to Z, then "#"), an index bar at the right, a
// search bar on top of the list and, along the bottom, the strip of the
// people chosen and the confirm button. The choice stays in the items'
// `selected` flags and in selectedItems (in the order chosen); "取消" and
// the confirm button both just close the screen.

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/MLLetterIndexNavigationViewDelegate.h"
#include "app/frame/views/MultiSelectItem.h"
#include "app/frame/views/MultiSelectedPanelDelegate.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UISearchDisplayController.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class MLLetterIndexNavigationView;
class MultiSelectedPanel;
class UISearchBar;
class UITableView;

class MultiSelectViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public MLLetterIndexNavigationViewDelegate,
                                  public MultiSelectedPanelDelegate,
                                  public UISearchBarDelegate,
                                  public UISearchDisplayDelegate {
 public:
  static constexpr CGFloat kRowHeight = 55;
  static constexpr CGFloat kSectionHeaderHeight = 22;
  static constexpr CGFloat kPanelHeight = 44;
  static constexpr CGFloat kLetterBarWidth = 20;

  static std::shared_ptr<MultiSelectViewController> init() { return std::make_shared<MultiSelectViewController>(); }

  // Set before the view loads; later changes are not picked up.
  const MultiSelectItemList& items() const { return items_; }
  void setItems(MultiSelectItemList items) { items_ = std::move(items); }

  const std::map<std::string, MultiSelectItemList>& dict() const { return dict_; }
  const std::vector<std::string>& keys() const { return keys_; }
  // The very list the strip shows.
  const std::shared_ptr<MultiSelectItemList>& selectedItems() const { return selectedItems_; }
  const std::vector<NSIndexPath>& selectedIndexes() const { return selectedIndexes_; }
  const MultiSelectItemList& searchResult() const { return searchResult_; }

  // Made on first use.
  std::shared_ptr<UITableView> tableView();
  std::shared_ptr<MLLetterIndexNavigationView> letterIndexView();
  std::shared_ptr<MultiSelectedPanel> selectedPanel();
  std::shared_ptr<UISearchBar> searchBar();
  std::shared_ptr<UISearchDisplayController> searchController();

  // The section key of a name: its transliteration's first letter, A to Z, else "#".
  static std::string firstLetterOfString(const std::string& name);

  void dismiss();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  std::optional<bool> searchDisplayController_shouldReloadTableForSearchString(UISearchDisplayController& controller,
                                                                               const std::string& searchString) override;
  void mlLetterIndexNavigationView_didSelectIndex(MLLetterIndexNavigationView& view, NSInteger index) override;
  void willDeleteRowWithItem_withMultiSelectedPanel(MultiSelectItem& item, MultiSelectedPanel& panel) override;
  void didConfirmWithMultiSelectedPanel(MultiSelectedPanel& panel) override;

 private:
  bool isSearchResultsTable(const UITableView& tableView);
  std::shared_ptr<MultiSelectItem> itemAt(const NSIndexPath& indexPath) const;
  std::shared_ptr<UITableViewCell> mainCell(UITableView& tableView, const MultiSelectItem& item);
  std::shared_ptr<UITableViewCell> searchResultCell(UITableView& tableView, const MultiSelectItem& item);
  void buildSections();
  // Flips the row's item and keeps the list, the index paths and the strip with it.
  void toggleRow(const NSIndexPath& indexPath);
  void chooseSearchResult(const std::shared_ptr<MultiSelectItem>& item);

  MultiSelectItemList items_;
  std::map<std::string, MultiSelectItemList> dict_;
  std::vector<std::string> keys_;
  std::shared_ptr<MultiSelectItemList> selectedItems_ = std::make_shared<MultiSelectItemList>();
  std::vector<NSIndexPath> selectedIndexes_;
  MultiSelectItemList searchResult_;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<MLLetterIndexNavigationView> letterIndexView_;
  std::shared_ptr<MultiSelectedPanel> selectedPanel_;
  std::shared_ptr<UISearchBar> searchBar_;
  std::shared_ptr<UISearchDisplayController> searchController_;
};
