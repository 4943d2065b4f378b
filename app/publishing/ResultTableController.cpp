/*
 * Serves the picker's search-results table: the row count is the size of filteredCell_, and each
 * row shows that entry's "title". New matches only show once setFilteredCell is called and the
 * table is reloaded.
 */
#include "app/publishing/ResultTableController.h"

#include "app/base/util/SafeStringForKey.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

std::shared_ptr<ResultTableController> ResultTableController::initWithStyle(UITableViewStyle style) {
  return std::make_shared<ResultTableController>(style);
}

void ResultTableController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  // Registering before any dequeue lets cellForRowAtIndexPath always get a cell for
  // kCellIdentifier.
  tableView()->registerClass_forCellReuseIdentifier<UITableViewCell>(kCellIdentifier);
}

NSInteger ResultTableController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  return static_cast<NSInteger>(filteredCell_.size());
}

std::shared_ptr<UITableViewCell> ResultTableController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                        const NSIndexPath& path) {
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, path);
  const auto row = static_cast<std::size_t>(path.row);
  // A row past the current matches, which can happen after the list shrinks, gets the dequeued
  // cell without new text.
  if (row < filteredCell_.size()) {
    cell->textLabel()->setText(SafeStringForKey::safeStringForKey(filteredCell_[row], "title"));
  }
  return cell;
}
