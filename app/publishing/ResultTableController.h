#pragma once
// The person picker's search results: one plain row per matching entry, in
// the order of the entries list, titled by the entry's name.

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewController.h"

class ResultTableController : public UITableViewController {
 public:
  static constexpr const char* kCellIdentifier = "cell";

  static std::shared_ptr<ResultTableController> initWithStyle(UITableViewStyle style);
  explicit ResultTableController(UITableViewStyle style) : UITableViewController(style) {}

  // The matching entries, each {"title", "user_id"}.
  const std::vector<Value>& filteredCell() const { return filteredCell_; }
  void setFilteredCell(std::vector<Value> entries) { filteredCell_ = std::move(entries); }

  void viewDidLoad() override;
  NSInteger tableView_numberOfRowsInSection(UITableView&, NSInteger) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& path) override;

 private:
  std::vector<Value> filteredCell_;
};
