/*
 * Runs the follow-list picker. viewDidLoad fills entries_ from the stored preference, or when that
 * holds nothing, from the server page by page through requestFollowPage and takeFollowPage. Each
 * change to entries_ goes through setIndex, which rebuilds sortedSectionArray_, and the main
 * table's data-source methods read only that. setUpSearch wires a UISearchController whose results
 * table is a ResultTableController, refilled through filter on each text change. This controller
 * is also the delegate of both tables, so isMainTable tells them apart, and a pick from either
 * becomes selectedInfo_ for the delegate.
 */
#include "app/publishing/SearchTableViewController.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILocalizedIndexedCollation.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableViewCell.h"

namespace {

// The static cast relies on the weak pointer coming from a SearchTableViewController's
// weak_from_this. It yields null once the controller is gone, so late callbacks then do nothing.
std::shared_ptr<SearchTableViewController> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<SearchTableViewController>(weak.lock());
}

// The one entry shape, {"title", "user_id"}, shared by entries_, the results table and
// selectedInfo_.
Value entryOf(std::string title, std::string userID) { return {{"title", std::move(title)}, {"user_id", std::move(userID)}}; }

}  // namespace

std::shared_ptr<SearchTableViewController> SearchTableViewController::initWithStyle(UITableViewStyle style) {
  return std::make_shared<SearchTableViewController>(style);
}

void SearchTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  const auto stored = NSUserDefaults::standardUserDefaults()->arrayForKey(kFollowListPreference);
  // The stored list skips the server entirely: no spinner and no retry closure are set up on this
  // path.
  if (stored && !stored->empty()) {
    entries_.assign(stored->begin(), stored->end());
    setIndex();
  } else {
    entries_.clear();
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    // The retry closure holds the controller weakly, so the failure line never keeps the picker
    // alive.
    followListRead_.setAskAgain([weak] {
      if (const auto self = selfOf(weak)) self->loadFollowList();
    });
    loadFollowList();
  }
  const auto table = tableView();
  table->registerClass_forCellReuseIdentifier<UITableViewCell>(kCellIdentifier);
  table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
  // Runs last, after the main table is set up, because it installs the search bar as that table's
  // header.
  setUpSearch();
}

void SearchTableViewController::loadFollowList() {
  // The spinner is made once and reused by every retry, so loadFollowList may be called again
  // safely.
  if (!spinner_) {
    spinner_ = UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle::Gray);
    // Centres a 50-point box horizontally: on a 320-point-wide view, x = 160 - 25 = 135.
    spinner_->setFrame(CGRectMake(view()->bounds().size.width / 2 - 25, 40, 50, 50));
    tableView()->addSubview(spinner_);
  }
  spinner_->startAnimating();
  // Each load, first or retried, restarts from the first page.
  requestFollowPage(followPaging_.first());
}

void SearchTableViewController::requestFollowPage(const ListPaging::Read& read) {
  ServerOperation::RecordListOperation op;
  op.mod = "SjUserCenter";
  op.act = "new_follow_list";
  op.parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}};
  // followPaging_ adds the paging parameters for this particular read, so every page request
  // differs only there.
  followPaging_.addTo(op.parameters, read);
  op.listKey = "followed_list";
  // A pick hands on the person's id: an entry without one names nobody.
  op.keeps = [](const Value& user) { return SafeStringForKey::isPresent(Reading::plain(user, "user_id").value_or("")); };
  op.rules.indicator = IndicatorUse::OffOnReply;
  op.rules.failure = ServerOperation::FailureReport::ToastThenResponse;
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  ServerOperation::recordListOperation(
      std::move(op), [weak, read](std::optional<ServerOperation::RecordPage> page, const std::string& refusal) {
        if (const auto self = selfOf(weak)) self->takeFollowPage(read, std::move(page), refusal);
      });
}

void SearchTableViewController::takeFollowPage(const ListPaging::Read& read,
                                               std::optional<ServerOperation::RecordPage> page,
                                               const std::string& refusal) {
  // A reply that followPaging_ does not count for this read is dropped whole, leaving entries, the
  // spinner and the failure line untouched.
  if (!followPaging_.counts(read)) return;
  if (page) {
    followPaging_.took(read, page->records.size(), page->totalPage);
    // Only the first page clears the list, so a retry after a failure does not pile up duplicates
    // while later pages add to it.
    if (read.isFirstPage()) entries_.clear();
    std::vector<Value> people;
    for (const auto& user : page->records) {
      // The title goes into the compose text as the mention: a name that
      // is no text is an empty title, never "(null)" or a dump.
      people.push_back(entryOf(Reading::name(user, "user_name").value_or(""),
                               Reading::plain(user, "user_id").value_or("")));
    }
    // Pages overlap when someone was followed between two reads.
    ListPaging::appendNew(entries_, std::move(people),
                          [](const Value& entry) { return SafeStringForKey::safeStringForKey(entry, "user_id"); });
    // Sections are rebuilt after every page, so the table shows the list growing while the rest is
    // still read.
    setIndex();
  } else {
    followPaging_.failed(read);
    Alert::showAlert(refusal);
  }
  // The failure line hears both whether this read worked and whether anyone is listed, since it
  // only shows when nobody is.
  followListRead_.answered(*tableView(), page.has_value(), entries_.empty());
  tableView()->reloadData();
  // The server pages the list as it chooses: every page it says it has is
  // read in turn, the spinner turning until the last.
  if (page && followPaging_.pagesTaken() < kMostFollowPages) {
    if (const auto next = followPaging_.next()) {
      requestFollowPage(*next);
      return;
    }
  }
  // Reached on a failure, after the last page, or at the page cap.
  stopSpinner();
  LOG_DEBUG("{} follow list reply: {} entries", static_cast<const void*>(this), entries_.size());
}

void SearchTableViewController::stopSpinner() {
  if (spinner_) spinner_->stopAnimating();
}

// Each entry becomes a NameIndex whose section the collation picks from its title, with
// originIndex keeping its place in entries_.
void SearchTableViewController::setIndex() {
  const auto collation = UILocalizedIndexedCollation::currentCollation();
  const auto key = [](const NameIndex& person) { return person.getLastName(); };
  // Sized to every collation section, so section numbers match the side index even where a section
  // stays empty.
  std::vector<std::vector<NameIndex>> sections(collation->sectionTitles().size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    NameIndex person;
    person.lastName = SafeStringForKey::safeStringForKey(entries_[i], "title");
    person.userID = SafeStringForKey::safeStringForKey(entries_[i], "user_id");
    person.originIndex = static_cast<NSInteger>(i);
    person.sectionNum = collation->sectionForObject_collationStringSelector(person, key);
    sections[static_cast<std::size_t>(person.sectionNum)].push_back(std::move(person));
  }
  sortedSectionArray_.clear();
  for (auto& section : sections) {
    // Within a section, rows are sorted by the same title key that chose the section.
    sortedSectionArray_.push_back(collation->sortedArrayFromArray_collationStringSelector(std::move(section), key));
  }
}

void SearchTableViewController::setUpSearch() {
  // Needs this object to be owned by a shared_ptr, as initWithStyle makes it; viewDidLoad calls
  // this on such an instance.
  auto self = std::static_pointer_cast<SearchTableViewController>(shared_from_this());
  resultsTableController_ = ResultTableController::initWithStyle(UITableViewStyle::Plain);
  searchController_ = UISearchController::initWithSearchResultsController(resultsTableController_);
  searchController_->setSearchResultsUpdater(self);
  searchController_->setDelegate(self);
  searchController_->searchBar()->setDelegate(self);
  // Picks among the results come here too.
  resultsTableController_->tableView()->setDelegate(self);
  searchController_->setDimsBackgroundDuringPresentation(false);
  searchController_->searchBar()->sizeToFit();
  tableView()->setTableHeaderView(searchController_->searchBar());
  setDefinesPresentationContext(true);
}

// Compares identity, not content: any table other than this controller's own counts as the results
// table.
bool SearchTableViewController::isMainTable(const UITableView& table) { return &table == tableView().get(); }

std::optional<NSInteger> SearchTableViewController::numberOfSectionsInTableView(UITableView& table) {
  // Any table other than the main one gets one section and, below, no rows from this controller.
  if (!isMainTable(table)) return 1;
  return static_cast<NSInteger>(sortedSectionArray_.size());
}

NSInteger SearchTableViewController::tableView_numberOfRowsInSection(UITableView& table, NSInteger section) {
  if (!isMainTable(table) || section < 0 || static_cast<std::size_t>(section) >= sortedSectionArray_.size()) return 0;
  return static_cast<NSInteger>(sortedSectionArray_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> SearchTableViewController::tableView_cellForRowAtIndexPath(UITableView& table,
                                                                                            const NSIndexPath& path) {
  auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, path);
  const auto section = static_cast<std::size_t>(path.section);
  const auto row = static_cast<std::size_t>(path.row);
  if (section < sortedSectionArray_.size() && row < sortedSectionArray_[section].size()) {
    cell->textLabel()->setText(sortedSectionArray_[section][row].lastName);
  }
  return cell;
}

std::optional<std::string> SearchTableViewController::tableView_titleForHeaderInSection(UITableView& table,
                                                                                        NSInteger section) {
  if (!isMainTable(table) || section < 0 || static_cast<std::size_t>(section) >= sortedSectionArray_.size()) {
    return std::nullopt;
  }
  // Empty sections return no title, so headers appear only for letters that have people.
  if (sortedSectionArray_[static_cast<std::size_t>(section)].empty()) return std::nullopt;
  return UILocalizedIndexedCollation::currentCollation()->sectionTitles().at(static_cast<std::size_t>(section));
}

std::optional<std::vector<std::string>> SearchTableViewController::sectionIndexTitlesForTableView(UITableView& table) {
  if (!isMainTable(table)) return std::nullopt;
  return UILocalizedIndexedCollation::currentCollation()->sectionIndexTitles();
}

std::optional<NSInteger> SearchTableViewController::tableView_sectionForSectionIndexTitle_atIndex(UITableView&,
                                                                                                 const std::string&,
                                                                                                 NSInteger index) {
  // The side index tap is mapped to a section by the collation, which uses the same section
  // numbering as setIndex.
  return UILocalizedIndexedCollation::currentCollation()->sectionForSectionIndexTitleAtIndex(index);
}

void SearchTableViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) {
  // Holds the picker alive through the delegate call, which may close and release it.
  auto keep = shared_from_this();
  const bool fromResults = !isMainTable(table);
  const auto row = static_cast<std::size_t>(path.row);
  if (fromResults) {
    const auto& matches = resultsTableController_->filteredCell();
    if (row >= matches.size()) return;
    // Results entries already have the {"title", "user_id"} shape, while main-table rows are
    // rebuilt into it from their NameIndex.
    selectedInfo_ = matches[row];
  } else {
    const auto section = static_cast<std::size_t>(path.section);
    if (section >= sortedSectionArray_.size() || row >= sortedSectionArray_[section].size()) return;
    const NameIndex& person = sortedSectionArray_[section][row];
    selectedInfo_ = entryOf(person.lastName, person.userID);
  }
  searchController_->searchBar()->resignFirstResponder();
  // Only a pick among the results dismisses the results view; the picker itself is left for the
  // delegate to close.
  if (fromResults) resultsTableController_->dismissViewControllerAnimated_completion(true);
  if (const auto d = deleagte()) d->SearchTableViewController_DidSelectedInfo(*this, selectedInfo_);
}

std::vector<Value> SearchTableViewController::filter(const std::vector<Value>& entries, const std::string& searchText) {
  // Words apart by any blank, the full-width one of a Chinese keyboard too.
  const std::vector<std::string> words = Text::wordsSeparatedByWhitespace(searchText);
  // With no words every entry matches, so an empty or all-blank text shows the whole list.
  if (words.empty()) return entries;
  std::vector<Value> matches;
  for (const auto& entry : entries) {
    const std::string title = SafeStringForKey::safeStringForKey(entry, "title");
    // Every word must appear somewhere in the title, in any order: for "ab cd" a title "CD-ab"
    // matches, and a title "ab" alone does not.
    const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
      return Text::containsString(title, word, Text::NSCaseInsensitiveSearch);
    });
    if (all) matches.push_back(entry);
  }
  return matches;
}

void SearchTableViewController::updateSearchResultsForSearchController(UISearchController& controller) {
  // Called on each change of the search text; matches keep the order of entries_, not the sorted
  // sections.
  resultsTableController_->setFilteredCell(filter(entries_, controller.searchBar()->text()));
  resultsTableController_->tableView()->reloadData();
}

// Only hides the keyboard; results are already current from
// updateSearchResultsForSearchController.
void SearchTableViewController::searchBarSearchButtonClicked(UISearchBar& searchBar) { searchBar.resignFirstResponder(); }

void SearchTableViewController::dismiss() {
  // Inside a navigation controller the whole stack is closed, not just this screen.
  if (const auto nav = navigationController()) {
    nav->dismissViewControllerAnimated_completion(true);
  } else {
    dismissViewControllerAnimated_completion(true);
  }
}

void SearchTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // The button is made again on each appearance and calls back through a weak pointer.
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      "取消", UIBarButtonItemStyle::Plain, shared_from_this(), "dismiss", [weak](UIBarButtonItem&) {
        if (const auto self = selfOf(weak)) self->dismiss();
      }));
  if (const auto nav = navigationController()) nav->navigationBar()->setTintColor(UIColor::orangeColor());
}

void SearchTableViewController::viewDidAppear(bool animated) {
  UITableViewController::viewDidAppear(animated);
  // The flags are set from outside through their setters; each is cleared after use, so the search
  // state is restored only once.
  if (!searchControllerWasActive_) return;
  searchController_->setActive(true);
  searchControllerWasActive_ = false;
  if (searchFieldWasFirstResponder_) {
    searchController_->searchBar()->becomeFirstResponder();
    searchFieldWasFirstResponder_ = false;
  }
}

void SearchTableViewController::viewWillDisappear(bool animated) {
  UITableViewController::viewWillDisappear(animated);
  // Passes the last pick, or a null value if the user picked no one.
  if (const auto d = deleagte()) d->SearchTableViewController_WillDismissWithSelectedInfo(*this, selectedInfo_);
}

void SearchTableViewController::viewDidDisappear(bool animated) {
  UITableViewController::viewDidDisappear(animated);
  // Sent again once the view has gone, with the same last pick.
  if (const auto d = deleagte()) d->SearchTableViewController_DidDismissWithSelectedInfo(*this, selectedInfo_);
}
