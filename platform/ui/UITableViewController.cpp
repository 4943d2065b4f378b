/*
 * Gives the controller a table as its view. tableView() is null when the view is not a table.
 * loadView makes a screen-sized table with the controller as its data source and delegate, unless
 * a nib is named. viewWillAppear deselects every selected row unless clearing is turned off.
 */
#include "platform/ui/UITableViewController.h"

#include "platform/ui/UIScreen.h"

std::shared_ptr<UITableView> UITableViewController::tableView() {
  return std::dynamic_pointer_cast<UITableView>(view());
}

void UITableViewController::setTableView(const std::shared_ptr<UITableView>& tableView) { setView(tableView); }

void UITableViewController::loadView() {
  // The nib's own contents set the table's data source and delegate.
  if (!nibName().empty()) {
    UIViewController::loadView();
    return;
  }
  auto table = UITableView::initWithFrame_style(UIScreen::mainScreen().bounds(), style_);
  auto self = std::static_pointer_cast<UITableViewController>(shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(table);
}

void UITableViewController::viewWillAppear(bool) {
  if (!clearsSelection_) return;
  if (auto table = tableView())
    for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath_animated(path, false);
}
