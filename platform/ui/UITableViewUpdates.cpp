// The table's updates: inserts, deletes and reloads, batched between
// beginUpdates and endUpdates and checked against the data source's counts.

#include "platform/ui/UIFaults.h"
#include "platform/ui/UITableView.h"

// Outside beginUpdates and endUpdates the depth is 0, so each call is its own update and is
// applied at once. The batch is copied and cleared before applying, so an update recorded while
// applying starts a new batch.
void UITableView::recordUpdate(const std::function<void(ListUpdate&)>& change) {
  change(pending_);
  if (updateDepth_ > 0) return;
  const ListUpdate update = pending_;
  pending_.clear();
  applyUpdate(update);
}

void UITableView::beginUpdates() { ++updateDepth_; }

void UITableView::endUpdates() {
  // An endUpdates with no open beginUpdates is ignored. Nested pairs apply once, when the
  // outermost closes: begin, begin, end, end applies one batch.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  const ListUpdate update = pending_;
  pending_.clear();
  applyUpdate(update);
}

void UITableView::insertRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& paths,
                                                          UITableViewRowAnimation) {
  recordUpdate([&](ListUpdate& u) { u.insertedRows.insert(paths.begin(), paths.end()); });
}

void UITableView::deleteRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& paths,
                                                          UITableViewRowAnimation) {
  recordUpdate([&](ListUpdate& u) { u.deletedRows.insert(paths.begin(), paths.end()); });
}

void UITableView::reloadRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& paths,
                                                          UITableViewRowAnimation) {
  recordUpdate([&](ListUpdate& u) { u.reloadedRows.insert(paths.begin(), paths.end()); });
}

void UITableView::insertSections_withRowAnimation(const NSIndexSet& sections, UITableViewRowAnimation) {
  recordUpdate([&](ListUpdate& u) { u.insertedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::deleteSections_withRowAnimation(const NSIndexSet& sections, UITableViewRowAnimation) {
  recordUpdate([&](ListUpdate& u) { u.deletedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::reloadSections_withRowAnimation(const NSIndexSet& sections, UITableViewRowAnimation) {
  recordUpdate([&](ListUpdate& u) { u.reloadedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::applyUpdate(const ListUpdate& update) {
  // Holds the table alive while data source and delegate calls made during the update run.
  auto keep = shared_from_this();
  hideDeleteConfirmation();
  // A table that has shown nothing yet simply loads what the data source has.
  if (!loaded_) {
    reloadData();
    layoutNow();
    return;
  }
  // Row counts before the update come from the current geometry, and counts after are asked
  // afresh. check compares them with the recorded changes; on a mismatch the fault is reported and
  // the table falls back to a full reload.
  const auto before = geometry_.rowCounts();
  const auto after = askCounts();
  if (auto problem = update.check(before, after, {"table view", "row"})) {
    UIFaults::report(UIFaults::InternalInconsistency, *problem);
    reloadData();
    layoutNow();
    return;
  }
  ++generation_;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> kept;
  auto cells = std::move(visible_);
  visible_.clear();
  // A visible cell whose path maps to a new one is kept at that path; a cell with no new path is
  // recycled.
  for (const auto& [path, cell] : cells) {
    if (auto moved = update.newIndexPath(path))
      kept[*moved] = cell;
    else
      recycle(cell, path);
  }
  visible_ = std::move(kept);
  std::set<NSIndexPath> selected;
  // Selection follows the same mapping, so selected rows without a new path drop out. Any
  // highlight is cleared.
  for (const auto& path : selected_)
    if (auto moved = update.newIndexPath(path)) selected.insert(*moved);
  selected_ = std::move(selected);
  highlighted_.reset();
  // Section views are made again for the new sections.
  auto views = std::move(sectionViews_);
  sectionViews_.clear();
  // Section views are taken out of the table so that the layout which follows makes them again for
  // the new section numbers.
  for (const auto& [key, view] : views) view->removeFromSuperview();
  rebuildGeometry(after);
  setNeedsLayout();
  layoutNow();
}
