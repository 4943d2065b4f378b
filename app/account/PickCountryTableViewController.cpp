/*
 * Shows the bundle's country.plist as an indexed, searchable table for picking a country and its
 * area code. The plist is read once into allNames_, a dictionary from section key to an array of
 * entry strings. resetSearch copies it into names_ and rebuilds keys_ as the search marker
 * followed by the sorted keys, and keepEntriesWith narrows both. The data source methods therefore
 * always read sections through keys_ and entries. A selected row is parsed by
 * CountryAndAreaCode::fromEntry and passed to the delegate's setSecondData, then the picker pops
 * itself. It draws its own bar and search bar and hides the stack's bar while shown.
 */
#include "app/account/PickCountryTableViewController.h"

#include <algorithm>
#include <cstdlib>

#include "app/base/util/DeepMutableCopy.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

namespace {

// The bundle's country list; empty (and logged) when it cannot be read.
Value readCountryList() {
  // A missing resource and an unreadable file both give an empty object, and then the table has
  // only the marker section, with no rows.
  const auto path = NSBundle::mainBundle()->pathForResource_ofType("country", "plist");
  auto list = path ? PropertyList::dictionaryWithContentsOfFile(*path) : std::nullopt;
  if (!list) {
    LOG_WARN("country list: the resource country.plist cannot be read");
    return Value::object();
  }
  return *list;
}

}  // namespace

std::shared_ptr<PickCountryTableViewController> PickCountryTableViewController::init() {
  // No layout file is used; viewDidLoad builds the whole view.
  return std::make_shared<PickCountryTableViewController>();
}

void PickCountryTableViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const auto& root = view();
  root->setBackgroundColor(UIColor::whiteColor());
  const CGFloat width = root->bounds().size.width;
  // The top inset is 20 when the system version parses to 7 or more ("7.1" gives 7.1), else 0.
  // With bar height h, the search bar starts at top + h and the table at top + 2h.
  const CGFloat top = std::atof(UIDevice::currentDevice().systemVersion().c_str()) >= 7 ? 20 : 0;

  const auto self = std::static_pointer_cast<PickCountryTableViewController>(shared_from_this());
  // The back button's handler holds the picker weakly, so the bar item does not keep it alive.
  const std::weak_ptr<PickCountryTableViewController> weak = self;
  bar_ = std::make_shared<UINavigationBar>(CGRectMake(0, top, width, kBarHeight));
  const auto item = UINavigationItem::initWithTitle(NSLocalizedString("countrychoose"));
  item->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      NSLocalizedString("back"), UIBarButtonItemStyle::Bordered, self, "clickLeftButton", [weak](UIBarButtonItem&) {
        if (auto picker = weak.lock()) picker->clickLeftButton();
      }));
  bar_->setItems_animated({item}, false);
  root->addSubview(bar_);

  search_ = UISearchBar::initWithFrame(CGRectMake(0, top + kBarHeight, width, kBarHeight));
  search_->setDelegate(self);
  search_->setShowsCancelButton(false);
  root->addSubview(search_);

  const CGFloat tableTop = top + 2 * kBarHeight;
  table_ = UITableView::initWithFrame_style(
      CGRectMake(0, tableTop, width, std::max<CGFloat>(0, root->bounds().size.height - tableTop)),
      UITableViewStyle::Plain);
  table_->setDataSource(self);
  table_->setDelegate(self);
  root->addSubview(table_);

  // The list must be read before resetSearch, which copies from it.
  allNames_ = readCountryList();
  resetSearch();
  table_->reloadData();
  // The table opens scrolled down by one bar height. handleSearchForTerm and the index magnifier
  // set it back to zero.
  table_->setContentOffset(CGPointMake(0, kBarHeight));
}

// The picker brings its own bar; the stack's bar would lie over it.
void PickCountryTableViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(true, animated);
}

void PickCountryTableViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  // The stack's bar is restored so the opener gets its bar back.
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(false, animated);
}

void PickCountryTableViewController::resetSearch() {
  // names_ is rebuilt from allNames_ each time, so each search starts from the full list and does
  // not narrow the previous result.
  names_ = DeepMutableCopy::mutableDeepCopy(allNames_);
  keys_.clear();
  // The marker goes first, making section 0 the magnifier's slot, with no rows and no header; the
  // letters follow sorted, so keys B, A give [marker, A, B].
  keys_.push_back(UITableViewIndexSearch);
  std::vector<std::string> letters;
  for (const auto& [key, entries] : names_.items()) letters.push_back(key);
  std::sort(letters.begin(), letters.end());
  keys_.insert(keys_.end(), letters.begin(), letters.end());
}

// Entries are kept if they contain the term as a case-insensitive substring. Non-string entries
// are dropped, and so is the marker. Sections left with no match leave keys_, so section numbers
// shift to the matching keys only.
void PickCountryTableViewController::keepEntriesWith(const std::string& term) {
  std::vector<std::string> kept;
  for (const auto& key : keys_) {
    if (key == UITableViewIndexSearch) continue;
    Value& section = names_[key];
    if (!section.is_array()) continue;
    Value matching = Value::array();
    for (const auto& entry : section) {
      if (entry.is_string() && Text::containsString(entry.get<std::string>(), term, Text::NSCaseInsensitiveSearch)) {
        matching.push_back(entry);
      }
    }
    section = std::move(matching);
    if (!section.empty()) kept.push_back(key);
  }
  keys_ = std::move(kept);
}

void PickCountryTableViewController::handleSearchForTerm(const std::string& typed) {
  // Every search starts over from the full list.
  resetSearch();
  // Blanks at the ends of what is typed are no part of it: blanks alone
  // search for nothing and leave every entry shown.
  const std::string term = Text::stringByTrimmingWhitespaceAndNewlines(typed);
  if (!term.empty()) keepEntriesWith(term);
  // Before viewDidLoad there is no table, so the filtered state is kept without a reload.
  if (!table_) return;
  table_->reloadData();
  // The list opens scrolled past its first rows; the matches start at the top,
  // where the first one is not left under its section's header.
  table_->setContentOffset(CGPointZero);
}

void PickCountryTableViewController::clickLeftButton() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

const Value* PickCountryTableViewController::entries(NSInteger section) const {
  // A section outside keys_, a key missing from names_, or a section that is not an array gives
  // null, which callers treat as no rows.
  if (section < 0 || section >= static_cast<NSInteger>(keys_.size())) return nullptr;
  const Value* list = findKey(names_, keys_[static_cast<std::size_t>(section)]);
  return list && list->is_array() ? list : nullptr;
}

std::optional<NSInteger> PickCountryTableViewController::numberOfSectionsInTableView(UITableView&) {
  return static_cast<NSInteger>(keys_.size());
}

NSInteger PickCountryTableViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  const Value* list = entries(section);
  return list ? static_cast<NSInteger>(list->size()) : 0;
}

std::shared_ptr<UITableViewCell> PickCountryTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  // Reused cells come from the table; a new one uses the Value1 style, which has the detail label
  // the area code goes into.
  if (!cell) cell = UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Value1, kCellIdentifier);
  const Value* list = entries(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  const std::string entry =
      list && row < list->size() && (*list)[row].is_string() ? (*list)[row].get<std::string>() : "";
  const auto country = CountryAndAreaCode::fromEntry(entry);
  cell->textLabel()->setText(country.countryName);
  // The area code is shown with a "+" prefix, so "86" shows as "+86".
  cell->detailTextLabel()->setText("+" + country.areaCode);
  return cell;
}

std::optional<std::string> PickCountryTableViewController::tableView_titleForHeaderInSection(UITableView&,
                                                                                             NSInteger section) {
  if (section < 0 || section >= static_cast<NSInteger>(keys_.size())) return std::nullopt;
  const auto& key = keys_[static_cast<std::size_t>(section)];
  // The marker section has no header.
  if (key == UITableViewIndexSearch) return std::nullopt;
  return key;
}

std::optional<std::vector<std::string>> PickCountryTableViewController::sectionIndexTitlesForTableView(UITableView&) {
  // While the search bar is editing, the side index is hidden.
  if (isSearching_) return std::nullopt;
  return keys_;
}

std::optional<NSInteger> PickCountryTableViewController::tableView_sectionForSectionIndexTitle_atIndex(
    UITableView& tableView, const std::string& title, NSInteger index) {
  // The magnifier scrolls to the very top and reports section 0.
  if (title == UITableViewIndexSearch) {
    // The magnifier leads to the very top (the search bar's place), no section.
    tableView.setContentOffset(CGPointZero);
    return 0;
  }
  // The index titles are keys_ itself, so a title's position is its section number.
  return index;
}

void PickCountryTableViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  // The row touched in the list as it was shown.
  const Value* list = entries(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A row that no longer matches the shown data is ignored.
  if (!list || row >= list->size() || !(*list)[row].is_string()) return;
  const auto country = CountryAndAreaCode::fromEntry((*list)[row].get<std::string>());

  // The search bar is cleared and isSearching_ reset before the delegate is told and the picker
  // leaves.
  search_->resignFirstResponder();
  search_->setText("");
  isSearching_ = false;
  tableView.reloadData();

  LOG_INFO("{} {}", country.countryName, country.areaCode);
  view()->endEditing(true);
  // If delegate() returns null, the choice is only logged, and the picker still pops.
  if (auto opener = delegate()) opener->setSecondData(country);
  clickLeftButton();
}

void PickCountryTableViewController::searchBarTextDidBeginEditing(UISearchBar&) {
  // isSearching_ hides the side index on the reload.
  isSearching_ = true;
  table_->reloadData();
}

void PickCountryTableViewController::searchBar_textDidChange(UISearchBar&, const std::string& searchText) {
  // Typing and the search button both filter from the full list through handleSearchForTerm.
  handleSearchForTerm(searchText);
}

void PickCountryTableViewController::searchBarSearchButtonClicked(UISearchBar& searchBar) {
  handleSearchForTerm(searchBar.text());
}

void PickCountryTableViewController::searchBarCancelButtonClicked(UISearchBar& searchBar) {
  // Cancel brings back the full list and the side index, and closes the keyboard.
  isSearching_ = false;
  searchBar.setText("");
  resetSearch();
  table_->reloadData();
  searchBar.resignFirstResponder();
}
