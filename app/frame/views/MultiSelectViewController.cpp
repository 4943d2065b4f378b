/*
 * Runs the contact multi-select picker. It groups the caller's items into letter sections and
 * shows them in a table with a letter index bar, a search bar with its own results table, and a
 * panel listing who is chosen. The controller is the data source and delegate of both tables and
 * also the delegate of the bar, the search and the panel, so each table callback first checks
 * which table is calling. Chosen items sit in selectedItems_, which is handed to the panel, and
 * selectedIndexes_ holds each one's main-table path at the same position; toggleRow and the
 * panel's delete keep the two lists in step.
 */
#include "app/frame/views/MultiSelectViewController.h"

#include <algorithm>
#include <cstdlib>

#include "app/base/util/Convenience.h"
#include "app/frame/views/MLLetterIndexNavigationView.h"
#include "app/frame/views/MultiSelectSearchResultTableViewCell.h"
#include "app/frame/views/MultiSelectTableViewCell.h"
#include "app/frame/views/MultiSelectedPanel.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Transliteration.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"

namespace {


// The section keys in display order, A to Z and then "#", built once; buildSections shows only
// those that have rows.
const std::vector<std::string>& allKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
    letters.emplace_back("#");
    return letters;
  }();
  return keys;
}

// An empty address clears the image, so a reused cell does not keep the previous person's picture.
void showPicture(const std::shared_ptr<UIImageView>& view, const std::string& address) {
  if (!view) return;
  if (address.empty()) {
    view->setImage(nullptr);
  } else {
    view->setImageWithURL(address);
  }
}

}  // namespace

// buildSections files each item under the key this returns, and lists only the keys found in
// allKeys.
std::string MultiSelectViewController::firstLetterOfString(const std::string& name) {
  return Transliteration::firstLetter(name);
}

std::shared_ptr<UITableView> MultiSelectViewController::tableView() {
  if (!tableView_) {
    // These getters call shared_from_this, so they may run only once the controller is owned by a
    // shared_ptr.
    const auto self = std::static_pointer_cast<MultiSelectViewController>(shared_from_this());
    tableView_ = UITableView::initWithFrame_style(CGRectZero, UITableViewStyle::Plain);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setScrollsToTop(true);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
  }
  return tableView_;
}

std::shared_ptr<MLLetterIndexNavigationView> MultiSelectViewController::letterIndexView() {
  if (!letterIndexView_) {
    letterIndexView_ = std::make_shared<MLLetterIndexNavigationView>();
    letterIndexView_->setIsNeedSearchIcon(true);
    letterIndexView_->setDelegate(std::static_pointer_cast<MultiSelectViewController>(shared_from_this()));
  }
  return letterIndexView_;
}

std::shared_ptr<MultiSelectedPanel> MultiSelectViewController::selectedPanel() {
  if (!selectedPanel_) {
    selectedPanel_ = MultiSelectedPanel::instanceFromNib();
    selectedPanel_->setDelegate(std::static_pointer_cast<MultiSelectViewController>(shared_from_this()));
  }
  return selectedPanel_;
}

std::shared_ptr<UISearchBar> MultiSelectViewController::searchBar() {
  if (!searchBar_) {
    searchBar_ = UISearchBar::initWithFrame(CGRectMake(0, 0, view()->frame().size.width, 44));
    searchBar_->setPlaceholder("搜索");
    searchBar_->setDelegate(std::static_pointer_cast<MultiSelectViewController>(shared_from_this()));
    searchBar_->sizeToFit();
  }
  return searchBar_;
}

std::shared_ptr<UISearchDisplayController> MultiSelectViewController::searchController() {
  if (!searchController_) {
    const auto self = std::static_pointer_cast<MultiSelectViewController>(shared_from_this());
    // Making the search controller also makes the search bar, because it wraps searchBar().
    searchController_ = UISearchDisplayController::initWithSearchBar_contentsController(searchBar(), self);
    searchController_->setSearchResultsDataSource(self);
    searchController_->setSearchResultsDelegate(self);
  }
  return searchController_;
}

void MultiSelectViewController::dismiss() { dismissViewControllerAnimated_completion(true); }

void MultiSelectViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setTitle("选择联系人");
  view()->setBackgroundColor(UIColor::whiteColor());
  tableView()->setBackgroundColor(UIColor::whiteColor());
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      "取消", UIBarButtonItemStyle::Plain, shared_from_this(), "dismiss",
      [weak = weak_from_this()](UIBarButtonItem&) {
        if (const auto self = std::static_pointer_cast<MultiSelectViewController>(weak.lock())) self->dismiss();
      }));

  // Sections must exist before their keys go to the index bar and before selected paths are taken
  // from them.
  buildSections();
  letterIndexView()->setKeys(keys_);
  // Items the caller marked selected are recorded in section and row order together with their
  // paths; disabled ones are left out even when marked.
  for (std::size_t section = 0; section < keys_.size(); ++section) {
    const auto& rows = dict_[keys_[section]];
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (!rows[row]->selected || rows[row]->disabled) continue;
      selectedItems_->push_back(rows[row]);
      selectedIndexes_.push_back(
          NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(row), static_cast<NSInteger>(section)));
    }
  }
  selectedPanel()->setSelectedItems(selectedItems_);

  view()->addSubview(tableView());
  view()->addSubview(letterIndexView());
  view()->addSubview(selectedPanel());
  tableView()->setTableHeaderView(searchBar());
  searchController()->setDelegate(std::static_pointer_cast<MultiSelectViewController>(shared_from_this()));
}

void MultiSelectViewController::buildSections() {
  dict_.clear();
  // Every key gets an entry first, and the empty ones among allKeys are erased below.
  for (const auto& key : allKeys()) dict_[key];
  for (const auto& item : items_) {
    if (item) dict_[firstLetterOfString(item->name)].push_back(item);
  }
  keys_.clear();
  for (const auto& key : allKeys()) {
    auto& rows = dict_[key];
    if (rows.empty()) {
      dict_.erase(key);
      continue;
    }
    // stable_sort keeps the caller's order among names that compare equal.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return Text::localizedCompare(a->name, b->name) < 0;
    });
    keys_.push_back(key);
  }
}

void MultiSelectViewController::viewDidLayoutSubviews() {
  UIViewController::viewDidLayoutSubviews();
  const CGSize size = view()->bounds().size;
  tableView()->setFrame(CGRectMake(0, 0, size.width, size.height - kPanelHeight));
  CGFloat top = 0;
  // The version string is read with atof, so "7.1.2" counts as 7.1; below 7.0 the bar starts at 0.
  if (std::atof(UIDevice::currentDevice().systemVersion().c_str()) >= 7.0) top = size.height > size.width ? 64 : 52;
  // The bar sits against the table's right edge and stops where the panel begins.
  letterIndexView()->setFrame(CGRectMake(Convenience::frameRight(*tableView()) - kLetterBarWidth, top, kLetterBarWidth,
                                         size.height - kPanelHeight - top));
  // The panel fills the kPanelHeight points left below the table.
  selectedPanel()->setFrame(CGRectMake(0, Convenience::frameBottom(*tableView()), size.width, kPanelHeight));
}

// Tables are compared by address; any other table, including one asked about before the search
// controller exists, counts as the main table.
bool MultiSelectViewController::isSearchResultsTable(const UITableView& tableView) {
  return searchController_ && &tableView == searchController_->searchResultsTableView().get();
}

// Returns null for a path outside the sections or the rows.
std::shared_ptr<MultiSelectItem> MultiSelectViewController::itemAt(const NSIndexPath& indexPath) const {
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= keys_.size()) return nullptr;
  const auto& rows = dict_.at(keys_[static_cast<std::size_t>(indexPath.section)]);
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
  return rows[static_cast<std::size_t>(indexPath.row)];
}

std::optional<NSInteger> MultiSelectViewController::numberOfSectionsInTableView(UITableView& tableView) {
  if (isSearchResultsTable(tableView)) return 1;
  return static_cast<NSInteger>(keys_.size());
}

NSInteger MultiSelectViewController::tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) {
  if (isSearchResultsTable(tableView)) return static_cast<NSInteger>(searchResult_.size());
  if (section < 0 || static_cast<std::size_t>(section) >= keys_.size()) return 0;
  return static_cast<NSInteger>(dict_.at(keys_[static_cast<std::size_t>(section)]).size());
}

std::optional<CGFloat> MultiSelectViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kRowHeight;
}

std::optional<CGFloat> MultiSelectViewController::tableView_heightForHeaderInSection(UITableView& tableView,
                                                                                     NSInteger) {
  if (isSearchResultsTable(tableView)) return std::nullopt;
  return kSectionHeaderHeight;
}

std::shared_ptr<UIView> MultiSelectViewController::tableView_viewForHeaderInSection(UITableView& tableView,
                                                                                   NSInteger section) {
  if (isSearchResultsTable(tableView) || section < 0 || static_cast<std::size_t>(section) >= keys_.size())
    return nullptr;
  const CGFloat width = view()->frame().size.width;
  auto header = UIView::initWithFrame(CGRectMake(0, 0, width, kSectionHeaderHeight));
  header->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(0.926, 0.92, 0.956, 1));
  auto label = UILabel::initWithFrame(CGRectMake(15, 0, width - 15, kSectionHeaderHeight));
  label->setText(keys_[static_cast<std::size_t>(section)]);
  label->setFont(UIFont::boldSystemFontOfSize(14));
  label->setTextColor(UIColor::darkGrayColor());
  label->setBackgroundColor(UIColor::clearColor());
  header->addSubview(label);
  return header;
}

std::shared_ptr<UITableViewCell> MultiSelectViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // The table must ask only for rows it was told exist: at() throws past the last result, and
  // itemAt returns null outside the sections.
  if (isSearchResultsTable(tableView)) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return searchResultCell(tableView, *searchResult_.at(row));
  }
  return mainCell(tableView, *itemAt(indexPath));
}

std::shared_ptr<UITableViewCell> MultiSelectViewController::mainCell(UITableView& tableView,
                                                                     const MultiSelectItem& item) {
  auto cell = std::dynamic_pointer_cast<MultiSelectTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(MultiSelectTableViewCell::kReuseIdentifier));
  if (!cell) {
    cell = MultiSelectTableViewCell::instanceFromNib();
    // The grey selection style is set only on newly loaded cells; reused cells already carry it.
    cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  }
  showPicture(cell->cellImageView(), item.imageURL);
  if (const auto label = cell->label()) label->setText(item.name);
  // Disabled wins over selected, so a disabled item shows the grey check even when it is marked
  // selected.
  cell->setSelectState(item.disabled ? MultiSelectTableViewCell::NotSelectable
                       : item.selected ? MultiSelectTableViewCell::Selected
                                       : MultiSelectTableViewCell::NotSelected);
  return cell;
}

std::shared_ptr<UITableViewCell> MultiSelectViewController::searchResultCell(UITableView& tableView,
                                                                             const MultiSelectItem& item) {
  auto cell = std::dynamic_pointer_cast<MultiSelectSearchResultTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(MultiSelectSearchResultTableViewCell::kReuseIdentifier));
  if (!cell) {
    cell = MultiSelectSearchResultTableViewCell::instanceFromNib();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  }
  showPicture(cell->cellImageView(), item.imageURL);
  if (const auto label = cell->contentLabel()) {
    label->setText(item.name);
    label->setTextColor(item.disabled ? UIColor::grayColor() : UIColor::blackColor());
  }
  if (const auto tip = cell->addedTipsLabel()) tip->setHidden(!(item.selected || item.disabled));
  return cell;
}

void MultiSelectViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  if (isSearchResultsTable(tableView)) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the current results is ignored.
    if (row < searchResult_.size()) chooseSearchResult(searchResult_[row]);
    return;
  }
  toggleRow(indexPath);
}

void MultiSelectViewController::toggleRow(const NSIndexPath& indexPath) {
  const auto item = itemAt(indexPath);
  if (!item || item->disabled) return;
  item->selected = !item->selected;
  // Reloading the row makes mainCell draw the check image again from the new flag.
  tableView()->reloadRowsAtIndexPaths_withRowAnimation({indexPath}, UITableViewRowAnimation::Fade);
  auto& chosen = *selectedItems_;
  if (item->selected) {
    chosen.push_back(item);
    selectedIndexes_.push_back(indexPath);
    // The new item is the last in the chosen list, so the panel is told that position.
    selectedPanel()->didAddSelectedIndex(chosen.size() - 1);
    return;
  }
  // The item is found by pointer, and its position in the chosen list is also the position of its
  // path in selectedIndexes_, which is removed in step and passed to the panel.
  const auto found = std::find(chosen.begin(), chosen.end(), item);
  if (found == chosen.end()) return;
  const auto position = static_cast<std::size_t>(found - chosen.begin());
  chosen.erase(found);
  selectedIndexes_.erase(selectedIndexes_.begin() + static_cast<std::ptrdiff_t>(position));
  selectedPanel()->didDeleteSelectedIndex(position);
}

void MultiSelectViewController::chooseSearchResult(const std::shared_ptr<MultiSelectItem>& item) {
  std::optional<NSIndexPath> place;
  // Looks for the item by pointer in every section and stops at the first section that holds it.
  for (std::size_t section = 0; section < keys_.size() && !place; ++section) {
    const auto& rows = dict_.at(keys_[section]);
    const auto found = std::find(rows.begin(), rows.end(), item);
    if (found != rows.end())
      place = NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(found - rows.begin()),
                                                     static_cast<NSInteger>(section));
  }
  // The search is closed whether or not the item has a row.
  searchController()->setActive_animated(false, true);
  // Someone added to the items after the list was built has no row.
  if (!place) return;
  // Only an item that is not yet chosen and is choosable is toggled, so picking a result that is
  // already chosen keeps it chosen and only scrolls to it.
  if (!item->selected && !item->disabled) toggleRow(*place);
  tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(*place, UITableViewScrollPosition::Middle, false);
}

std::optional<bool> MultiSelectViewController::searchDisplayController_shouldReloadTableForSearchString(
    UISearchDisplayController&, const std::string& searchString) {
  // Blanks do not count: none at the ends (the full-width one included), and
  // the spaces within are left out too.
  const std::string needle = Text::stringByReplacingOccurrencesOfString(
      Text::stringByTrimmingWhitespaceAndNewlines(searchString), " ", "");
  // The results are rebuilt from all items on every change and keep the items' order; an empty
  // needle gives no results.
  searchResult_.clear();
  for (const auto& item : items_) {
    if (item && !needle.empty() && Text::containsIgnoringCaseAndDiacritics(item->name, needle))
      searchResult_.push_back(item);
  }
  // Returning true asks the search display to reload its results table.
  return true;
}

void MultiSelectViewController::mlLetterIndexNavigationView_didSelectIndex(MLLetterIndexNavigationView&,
                                                                           NSInteger index) {
  if (index == 0) {
    // The very top, search bar included: the first point shown below the top bar.
    const auto table = tableView();
    table->setContentOffset_animated(CGPointMake(0, -table->contentInset().top), false);
    return;
  }
  // Letters arrive as their position plus one, which also matches the section number; for example,
  // index 3 is section 2.
  const NSInteger section = index - 1;
  if (section >= static_cast<NSInteger>(keys_.size())) return;
  tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(0, section),
                                                                UITableViewScrollPosition::Top, false);
}

void MultiSelectViewController::willDeleteRowWithItem_withMultiSelectedPanel(MultiSelectItem& item,
                                                                             MultiSelectedPanel&) {
  auto& chosen = *selectedItems_;
  // The panel hands over a reference, so the item is found in the chosen list by address.
  const auto found =
      std::find_if(chosen.begin(), chosen.end(), [&item](const auto& entry) { return entry.get() == &item; });
  if (found == chosen.end()) return;
  const auto position = static_cast<std::size_t>(found - chosen.begin());
  item.selected = false;
  // The path saved at the same position is reloaded so the row loses its check; unlike toggleRow,
  // nothing is sent back to the panel.
  tableView()->reloadRowsAtIndexPaths_withRowAnimation({selectedIndexes_[position]}, UITableViewRowAnimation::Fade);
  chosen.erase(found);
  selectedIndexes_.erase(selectedIndexes_.begin() + static_cast<std::ptrdiff_t>(position));
}

void MultiSelectViewController::didConfirmWithMultiSelectedPanel(MultiSelectedPanel&) { dismiss(); }
